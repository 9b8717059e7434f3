// Intergeo archives written by the editor.
#include "mainwin/IntergeoFile.h"

#include "files/IntergeoExport.h"
#include "platform/SafeFile.h"

#include <QFile>
#include <cstdlib>
#include <cstring>
#include <QFileInfo>
#include <sstream>
#include <zip.h>

namespace planora {

namespace {

// Adds a copy of bytes under name; false when libzip refuses.
bool AddEntry(zip_t* archive, const char* name, const QByteArray& bytes)
{
    // libzip reads the data only when the archive is closed, by which time the caller's array may
    // be gone, hence the copy. It comes from malloc because libzip releases it with free. The
    // extra byte keeps the request above zero for empty input, where malloc may return null.
    void* copy = std::malloc(static_cast<size_t>(bytes.size()) + 1);
    if (!copy)
        return false;
    std::memcpy(copy, bytes.constData(), static_cast<size_t>(bytes.size()));
    // The final 1 hands the copy to the source; if no source is created, the copy still belongs to
    // this function.
    zip_source_t* source = zip_source_buffer(archive, copy, static_cast<zip_uint64_t>(bytes.size()), 1);
    if (!source) {
        std::free(copy);
        return false;
    }
    // Only a successful add takes over the source. After a failure it is freed here, and the copy
    // goes with it.
    if (zip_file_add(archive, name, source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
        zip_source_free(source);
        return false;
    }
    return true;
}

// The archive of the entries, built in memory; empty when libzip refuses.
QByteArray ArchiveBytes(const std::string& xml, const QByteArray& previewPng)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_error_fini(&error);
    if (!buffer)
        return {};
    zip_error_init(&error);
    // A successful open passes one reference to buffer to the archive; after a failure it is still
    // held here and must be freed.
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    zip_error_fini(&error);
    if (!archive) {
        zip_source_free(buffer);
        return {};
    }
    zip_source_keep(buffer);   // the bytes are read from it after the archive is closed
    bool ok = AddEntry(archive, "construction/intergeo.xml", QByteArray(xml.data(), static_cast<qsizetype>(xml.size())));
    if (ok && !previewPng.isEmpty())
        ok = AddEntry(archive, "preview.png", previewPng);
    // A failed zip_close leaves the archive open, so both failures end in zip_discard. The
    // reference kept above is then released separately.
    if (!ok || zip_close(archive) != 0) {
        zip_discard(archive);
        zip_source_free(buffer);
        return {};
    }
    QByteArray bytes;
    zip_stat_t st;
    if (zip_source_stat(buffer, &st) == 0 && (st.valid & ZIP_STAT_SIZE) && zip_source_open(buffer) == 0) {
        bytes.resize(static_cast<qsizetype>(st.size));
        // A short read yields an empty array, which SaveI2GFile reports as i2gBuildFailed.
        if (zip_source_read(buffer, bytes.data(), st.size) != static_cast<zip_int64_t>(st.size))
            bytes.clear();
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    return bytes;
}

} // namespace

int SaveI2GFile(const QString& fileName, TGeoObjListe& Drawing, const QByteArray& previewPng, QStringList& leftOut)
{
    // Checked before the costly build; a file that does not exist yet passes.
    const QFileInfo info(fileName);
    if (info.exists() && !info.isWritable())
        return i2gNotWritable;
    QByteArray bytes;
    try {
        pugi::xml_document doc;
        try {
            CreateI2GDocument(Drawing, doc, leftOut);
        } catch (const std::bad_alloc&) {
            // bad_alloc is itself a std::exception, so without this handler the next one would
            // report it as i2gBuildFailed. Rethrown, it reaches the outer handler and becomes
            // i2gWriteFailed.
            throw;
        } catch (const std::exception&) {
            return i2gBuildFailed;
        }
        std::ostringstream text;
        doc.save(text, "  ", pugi::format_default, pugi::encoding_utf8);
        bytes = ArchiveBytes(text.str(), previewPng);
    } catch (const std::bad_alloc&) {
        return i2gWriteFailed;
    }
    if (bytes.isEmpty())
        return i2gBuildFailed;
    // The whole archive replaces the file in one step, so a failed write leaves an old file.
    return WriteFileSafely(fileName, bytes) ? i2gWritten : i2gWriteFailed;
}

// Empty means no archive, no such entry, an unknown or too large size, or a short read; an entry
// of zero length looks the same.
QByteArray ReadI2GEntry(const QString& fileName, const char* entry)
{
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(fileName).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return {};
    QByteArray bytes;
    zip_stat_t st;
    // The size is tested before the resize, so an entry declaring 1073741824 bytes (1 GiB) or more
    // is never allocated.
    if (zip_stat(archive, entry, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) && st.size < (1u << 30)) {
        if (zip_file_t* f = zip_fopen(archive, entry, 0)) {
            bytes.resize(static_cast<qsizetype>(st.size));
            if (zip_fread(f, bytes.data(), st.size) != static_cast<zip_int64_t>(st.size))
                bytes.clear();
            zip_fclose(f);
        }
    }
    // Closes without writing, as the archive was only read.
    zip_discard(archive);
    return bytes;
}

} // namespace planora
