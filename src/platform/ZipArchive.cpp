// Zip archives through libzip.
#include "platform/ZipArchive.h"

#include "platform/SafeFile.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <cstdlib>
#include <cstring>
#include <zip.h>

namespace planora {

namespace {

// Makes names comparable whatever their case or slash style: "Sub\Doc.XML" becomes "sub/doc.xml".
// For comparison only; entries are located by their stored name.
QString Normalized(const QString& name)
{
    QString s = name;
    s.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return s.toLower();
}

// Opens an archive over a libzip source; the source belongs to the archive when this succeeds.
zip_t* OpenOverSource(zip_source_t* source)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    // On failure the source still belongs to the caller, so it is freed here and callers need no
    // clean-up of their own.
    if (!archive)
        zip_source_free(source);
    return archive;
}

} // namespace

bool ZipNameMatches(const QString& name, const QString& mask)
{
    // "*" and "?" also stand for "/": a mask names entries, not folders of a file system.
    QString pattern;
    // Turns the mask into a regular expression with everything but the wildcards escaped: "*.XML"
    // becomes ".*\.xml", which matches "Sub\Doc.xml" but, being anchored, not "doc.xml.bak".
    for (const QChar c : Normalized(mask)) {
        if (c == QLatin1Char('*'))
            pattern += QLatin1String(".*");
        else if (c == QLatin1Char('?'))
            pattern += QLatin1Char('.');
        else
            pattern += QRegularExpression::escape(QString(c));
    }
    // Keeps compiled expressions, as one mask is tested against many names in FindFirst. One cache
    // per thread needs no lock.
    static thread_local QHash<QString, QRegularExpression> cache;
    auto it = cache.find(pattern);
    if (it == cache.end())
        it = cache.insert(pattern, QRegularExpression(QRegularExpression::anchoredPattern(pattern),
                                                      QRegularExpression::DotMatchesEverythingOption));
    return it->match(Normalized(name)).hasMatch();
}

// ===================================================================== reading

struct ZipReader::Impl {
    QByteArray bytes;   // the archive of OpenBytes; libzip reads it in place
    zip_t* archive = nullptr;

    // The archive must go before the bytes, since libzip still refers to them until then. May be
    // called when nothing is open.
    void Close()
    {
        if (archive)
            zip_discard(archive);
        archive = nullptr;
        bytes.clear();
    }
};

ZipReader::ZipReader() : d(std::make_unique<Impl>()) {}

ZipReader::~ZipReader() { d->Close(); }

// Closes the previous archive first, so a failed open leaves the reader closed rather than on the
// old content.
bool ZipReader::OpenBytes(const QByteArray& bytes)
{
    d->Close();
    // libzip takes no bytes for an empty archive; an archive holds at least its directory's end.
    if (bytes.isEmpty())
        return false;
    // This member keeps the data alive for libzip, which gets a bare pointer and, by the 0 passed
    // below, does not free it. It must not change while the archive is open.
    d->bytes = bytes;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(d->bytes.constData(), static_cast<zip_uint64_t>(d->bytes.size()),
                                                    0, &error);
    zip_error_fini(&error);
    if (!source)
        return false;
    d->archive = OpenOverSource(source);
    return d->archive != nullptr;
}

bool ZipReader::OpenFile(const QString& fileName)
{
    QByteArray bytes;
    if (ReadRegularFile(fileName, kMaxZipFileSize, bytes) != FileRead::Ok) {
        d->Close();
        return false;
    }
    return OpenBytes(bytes);
}

bool ZipReader::IsOpen() const { return d->archive != nullptr; }

// Entries whose name cannot be read are skipped, so a position in this list need not be the
// entry's index in the archive.
QStringList ZipReader::EntryNames() const
{
    QStringList names;
    if (!d->archive)
        return names;
    const zip_int64_t n = zip_get_num_entries(d->archive, 0);
    for (zip_int64_t i = 0; i < n; ++i)
        if (const char* name = zip_get_name(d->archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS))
            names << QString::fromUtf8(name);
    return names;
}

// Returns the name as stored, in archive order, so it can go straight to ExtractEntry; a null
// string means no match.
QString ZipReader::FindFirst(const QString& mask) const
{
    for (const QString& name : EntryNames())
        if (ZipNameMatches(name, mask))
            return name;
    return {};
}

// Fills out only when the result is Ok; otherwise it ends up empty, whatever it held before.
ZipReader::Extract ZipReader::ExtractEntry(const QString& storedName, QByteArray& out, long long cap) const
{
    out.clear();
    if (!d->archive)
        return Extract::Missing;
    const zip_int64_t index = zip_name_locate(d->archive, storedName.toUtf8().constData(), ZIP_FL_ENC_GUESS);
    if (index < 0)
        return Extract::Missing;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(d->archive, static_cast<zip_uint64_t>(index), 0, &st) != 0)
        return Extract::Damaged;
    // Refuses by the declared size before anything is inflated. That size may be absent or false,
    // so the loop below counts for itself.
    if ((st.valid & ZIP_STAT_SIZE) && st.size > static_cast<zip_uint64_t>(cap))
        return Extract::TooLarge;
    zip_file_t* f = zip_fopen_index(d->archive, static_cast<zip_uint64_t>(index), 0);
    if (!f)
        return Extract::Damaged;
    // In steps, so that an entry that inflates beyond its declared size stops at the cap.
    constexpr qsizetype step = 64 * 1024;
    Extract result = Extract::Ok;
    for (;;) {
        const qsizetype at = out.size();
        // An entry of exactly cap bytes passes, as one more read then returns 0. With a cap of
        // 100000 and full reads, the size goes 0, 65536, 131072 and stops there, so the buffer
        // outgrows the cap by one step at most.
        if (at > cap) {
            result = Extract::TooLarge;
            break;
        }
        out.resize(at + step);
        const zip_int64_t got = zip_fread(f, out.data() + at, step);
        if (got < 0) {
            result = Extract::Damaged;
            break;
        }
        // Cuts the step back to the bytes really read, so that the next read continues without a
        // gap.
        out.resize(at + static_cast<qsizetype>(got));
        if (got == 0)
            break;
    }
    zip_fclose(f);
    if (result == Extract::Ok && out.size() > cap)
        result = Extract::TooLarge;
    if (result != Extract::Ok)
        out.clear();
    return result;
}

// ===================================================================== writing

struct ZipWriter::Impl {
    zip_source_t* buffer = nullptr;
    zip_t* archive = nullptr;
    // Once false it stays false: Add then refuses further entries and Finish returns nothing, so
    // no partial archive gets out.
    bool ok = true;
};

ZipWriter::ZipWriter() : d(std::make_unique<Impl>())
{
    zip_error_t error;
    zip_error_init(&error);
    d->buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (d->buffer)
        d->archive = zip_open_from_source(d->buffer, ZIP_TRUNCATE, &error);
    zip_error_fini(&error);
    // The archive did not take over the buffer, so it is released here and cleared to keep the
    // destructor from freeing it again.
    if (d->buffer && !d->archive) {
        zip_source_free(d->buffer);
        d->buffer = nullptr;
    }
    if (d->archive)
        zip_source_keep(d->buffer);   // its bytes are read after the archive is closed
    d->ok = d->archive != nullptr;
}

// Discarding the archive drops its reference to the buffer; the second call drops the one taken by
// zip_source_keep. After Finish only the latter is left.
ZipWriter::~ZipWriter()
{
    if (d->archive)
        zip_discard(d->archive);
    if (d->buffer)
        zip_source_free(d->buffer);
}

bool ZipWriter::Add(const QString& name, const QByteArray& bytes)
{
    if (!d->ok)
        return false;
    // libzip takes over a buffer only when it is not empty: an empty entry gets none.
    void* copy = nullptr;
    // libzip reads the data only when the archive is closed, by which time the caller's bytes may
    // be gone, hence a copy. It comes from malloc because libzip releases it with free.
    if (!bytes.isEmpty()) {
        copy = std::malloc(static_cast<size_t>(bytes.size()));
        if (!copy)
            return d->ok = false;
        std::memcpy(copy, bytes.constData(), static_cast<size_t>(bytes.size()));
    }
    zip_source_t* source = zip_source_buffer(d->archive, copy, static_cast<zip_uint64_t>(bytes.size()), copy ? 1 : 0);
    // Ownership moves step by step: until a source exists the copy is freed here, afterwards
    // freeing the source frees the copy too, and once the entry is added the archive owns both.
    if (!source) {
        std::free(copy);
        return d->ok = false;
    }
    const zip_int64_t index = zip_file_add(d->archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    // A name that is already in the archive also ends here, as no overwrite flag is given.
    if (index < 0) {
        zip_source_free(source);
        return d->ok = false;
    }
    // DOS time 0:00, date 1980-01-01: the earliest the format can hold.
    constexpr zip_uint16_t dosTime = 0;
    // Month in bits 5 to 8 and day in bits 0 to 4, with the years since 1980 above them: 32 + 1 =
    // 33. A fixed stamp keeps the output independent of the clock.
    constexpr zip_uint16_t dosDate = (1 << 5) | 1;
    const auto i = static_cast<zip_uint64_t>(index);
    // The fastest deflate level: these entries are text that packs well at any level.
    d->ok = zip_set_file_compression(d->archive, i, ZIP_CM_DEFLATE, 1) == 0 &&
            zip_file_set_dostime(d->archive, i, dosTime, dosDate, 0) == 0 &&
            zip_file_set_external_attributes(d->archive, i, 0, ZIP_OPSYS_DOS, 0x20) == 0;
    return d->ok;
}

// Works once: the archive is gone afterwards, and a second call returns an empty array, as every
// failure does.
QByteArray ZipWriter::Finish()
{
    if (!d->archive)
        return {};
    // A failed zip_close leaves the archive allocated, so it must be discarded; a successful one
    // frees it, and the pointer is only cleared.
    if (!d->ok || zip_close(d->archive) != 0) {
        zip_discard(d->archive);
        d->archive = nullptr;
        return {};
    }
    d->archive = nullptr;
    QByteArray bytes;
    zip_stat_t st;
    zip_stat_init(&st);
    // The closed archive now lies in the buffer source, which is read back in one go; a short read
    // gives an empty result rather than a truncated archive.
    if (zip_source_stat(d->buffer, &st) == 0 && (st.valid & ZIP_STAT_SIZE) && zip_source_open(d->buffer) == 0) {
        bytes.resize(static_cast<qsizetype>(st.size));
        if (zip_source_read(d->buffer, bytes.data(), st.size) != static_cast<zip_int64_t>(st.size))
            bytes.clear();
        zip_source_close(d->buffer);
    }
    return bytes;
}

} // namespace planora
