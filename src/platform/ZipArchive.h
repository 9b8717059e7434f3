#pragma once
// Zip archives through libzip: reading entries of an archive held in memory or in a file, and
// building an archive in memory. Entry names are only looked up, never turned into paths.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

namespace planora {

// Largest size of one entry that a reader extracts, declared or actual.
inline constexpr long long kMaxZipEntrySize = 64LL * 1024 * 1024;
// Largest archive file that a reader opens.
inline constexpr long long kMaxZipFileSize = 256LL * 1024 * 1024;

class ZipReader {
public:
    ZipReader();
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // False when the bytes are no zip archive.
    bool OpenBytes(const QByteArray& bytes);
    // False when the file cannot be read (no regular file, above kMaxZipFileSize) or is no zip archive.
    bool OpenFile(const QString& fileName);
    [[nodiscard]] bool IsOpen() const;

    // The stored names, in archive order.
    [[nodiscard]] QStringList EntryNames() const;
    // The stored name of the first entry matching mask ("*" any run of characters, "?" one),
    // with "/" and "\" taken as the same and letters compared ignoring case; empty when none.
    [[nodiscard]] QString FindFirst(const QString& mask) const;

    enum class Extract { Ok, Missing, TooLarge, Damaged };
    // Reads the entry of that stored name in steps; an entry above the cap (declared or while
    // reading) gives TooLarge and no bytes.
    Extract ExtractEntry(const QString& storedName, QByteArray& out, long long cap = kMaxZipEntrySize) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Whether name matches mask as FindFirst compares them.
[[nodiscard]] bool ZipNameMatches(const QString& name, const QString& mask);

// Builds an archive in memory: entries in the order added, each with the archive attribute 0x20
// and a fixed time, so that the same content gives the same bytes.
class ZipWriter {
public:
    ZipWriter();
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // False when libzip refuses (the archive is then unusable).
    bool Add(const QString& name, const QByteArray& bytes);
    // The archive's bytes; empty when writing failed. Ends the writer.
    QByteArray Finish();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace planora
