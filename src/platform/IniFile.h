#pragma once
// INI files with Windows semantics, held in memory: sections and keys compare case-insensitively
// in ASCII (umlauts compare exactly), keys and values are trimmed, a value may contain "=", lines
// starting with ";" are comments, a value in matching quotes (" or ') loses them on reading; the
// first of duplicate sections or keys counts. The file is read as UTF-8, or as Windows-1252 when it
// is not valid UTF-8, and written as UTF-8. Writes change the memory copy; UpdateFile writes it
// in one piece (WriteFileSafely), keeping the order of sections, keys and comments and the file's line ending.
// Written values read back unchanged: one with outer blanks or quotes is quoted, line breaks become
// blanks (they would start new entries). Not QSettings (it escapes umlauts in key names).
#include "platform/WorkTally.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <vector>

namespace planora {

// Text of an 8-bit file: UTF-8 (an optional byte-order mark dropped) when the bytes are valid
// UTF-8, Windows-1252 otherwise. Shared by the INI and language file readers.
[[nodiscard]] QString DecodeUtf8OrWindows1252(QByteArrayView bytes);
[[nodiscard]] QString DecodeWindows1252(QByteArrayView bytes);
[[nodiscard]] bool IsValidUtf8(QByteArrayView bytes) noexcept;

// INI files of this program are small; a cap keeps a wrong file from filling the memory.
inline constexpr qint64 kMaxIniFileSize = 16 * 1024 * 1024;

class IniFile {
public:
    // Reads fileName when it exists; a missing file gives an empty INI (as Windows does).
    explicit IniFile(const QString& fileName);
    // An INI read from bytes (FileName empty until SetFileName).
    [[nodiscard]] static IniFile FromBytes(const QByteArray& bytes);

    [[nodiscard]] const QString& FileName() const noexcept { return m_fileName; }
    void SetFileName(const QString& fileName) { m_fileName = fileName; }
    // Drops the memory copy and reads the file again; false when it exists but cannot be read.
    bool Reload();

    [[nodiscard]] QString ReadString(const QString& section, const QString& key,
                                     const QString& defaultValue) const;
    // Decimal or hexadecimal ("$1F", "0x1F"); the default for a missing or malformed value.
    [[nodiscard]] int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    // "0" is false, any other integer true; the default for a missing or non-integer value.
    [[nodiscard]] bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;
    // A number with "." as separator; the default for a missing or malformed value.
    [[nodiscard]] double ReadFloat(const QString& section, const QString& key, double defaultValue) const;

    // A new section goes to the end, a new key behind the section's last entry. Section and key
    // names that cannot stand in an INI line ("]", "=", line breaks, empty) throw EInvalidOperation.
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);   // "1" / "0"
    void WriteFloat(const QString& section, const QString& key, double value); // general format, "."

    [[nodiscard]] bool SectionExists(const QString& section) const;
    [[nodiscard]] bool ValueExists(const QString& section, const QString& key) const;
    // The keys of a section in file order (empty when the section is missing).
    [[nodiscard]] QStringList ReadSection(const QString& section) const;
    // "key=value" lines of a section in file order.
    [[nodiscard]] QStringList ReadSectionValues(const QString& section) const;
    [[nodiscard]] QStringList ReadSections() const;
    void EraseSection(const QString& section);
    void DeleteKey(const QString& section, const QString& key);   // every copy of the key

    // Counts the entries that reads, look-ups and writes look at in tally (WorkTally.h); none
    // (the start) counts nothing.
    void CountWorkIn(TWorkTally* tally) noexcept { m_tally = tally; }

    // True when the memory copy differs from what was read or last written.
    [[nodiscard]] bool Modified() const noexcept { return m_modified; }
    // The file text as UpdateFile writes it (UTF-8).
    [[nodiscard]] QByteArray ToBytes() const;
    // Writes the file through a temporary file and a rename; false (old file untouched) on failure.
    bool UpdateFile();

private:
    struct Line {
        QString key;     // empty for a comment, blank or unparsable line
        QString value;
        QString raw;     // the original text of a comment or unparsable line
    };
    struct Section {
        QString name;    // empty for the lines before the first section header
        bool hasHeader = false;
        std::vector<Line> lines;
    };

    IniFile() = default;
    void Parse(const QString& text);
    [[nodiscard]] const Section* FindSection(const QString& name) const;
    [[nodiscard]] Section* FindSection(const QString& name);
    [[nodiscard]] const Line* FindLine(const QString& section, const QString& key) const;
    Section& SectionForWriting(const QString& name);

    QString m_fileName;
    std::vector<Section> m_sections;
    QString m_lineEnd = QStringLiteral("\n");
    bool m_modified = false;
    TWorkTally* m_tally = nullptr;
};

} // namespace planora
