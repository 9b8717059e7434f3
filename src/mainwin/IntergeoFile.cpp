// Intergeo archives written by the editor.
#include "mainwin/IntergeoFile.h"

#include "files/IntergeoExport.h"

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
    void* copy = std::malloc(static_cast<size_t>(bytes.size()) + 1);
    if (!copy)
        return false;
    std::memcpy(copy, bytes.constData(), static_cast<size_t>(bytes.size()));
    zip_source_t* source = zip_source_buffer(archive, copy, static_cast<zip_uint64_t>(bytes.size()), 1);
    if (!source) {
        std::free(copy);
        return false;
    }
    if (zip_file_add(archive, name, source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
        zip_source_free(source);
        return false;
    }
    return true;
}

} // namespace

int SaveI2GFile(const QString& fileName, TGeoObjListe& Drawing, const QByteArray& previewPng, QStringList& leftOut)
{
    pugi::xml_document doc;
    try {
        CreateI2GDocument(Drawing, doc, leftOut);
    } catch (const std::exception&) {
        return i2gBuildFailed;
    }
    std::ostringstream text;
    doc.save(text, "  ", pugi::format_default, pugi::encoding_utf8);
    const std::string xml = text.str();

    const QFileInfo info(fileName);
    if (info.exists() && !info.isWritable())
        return i2gNotWritable;
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(fileName).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return i2gNotWritable;
    bool ok = AddEntry(archive, "construction/intergeo.xml", QByteArray(xml.data(), static_cast<qsizetype>(xml.size())));
    if (ok && !previewPng.isEmpty())
        ok = AddEntry(archive, "preview.png", previewPng);
    if (!ok) {
        zip_discard(archive);
        return i2gBuildFailed;
    }
    // libzip writes a temporary file and renames it over the target only here.
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        return i2gNotWritable;
    }
    return i2gWritten;
}

QByteArray ReadI2GEntry(const QString& fileName, const char* entry)
{
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(fileName).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return {};
    QByteArray bytes;
    zip_stat_t st;
    if (zip_stat(archive, entry, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) && st.size < (1u << 30)) {
        if (zip_file_t* f = zip_fopen(archive, entry, 0)) {
            bytes.resize(static_cast<qsizetype>(st.size));
            if (zip_fread(f, bytes.data(), st.size) != static_cast<zip_int64_t>(st.size))
                bytes.clear();
            zip_fclose(f);
        }
    }
    zip_discard(archive);
    return bytes;
}

} // namespace planora
