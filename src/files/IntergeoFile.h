#pragma once
// Intergeo archives written by the editor: the construction document, a preview image and the
// program's own drawing in one zip file.
#include "model/GeoObjListe.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <pugixml.hpp>

namespace planora {

struct TValTabData;

// Result codes, the same as the drawing-file writer's.
inline constexpr int i2gWritten = 0;
inline constexpr int i2gBuildFailed = 1;
inline constexpr int i2gNotWritable = 2;
inline constexpr int i2gNoMemory = 3;
inline constexpr int i2gWriteFailed = i2gBuildFailed;   // a full disk, a size limit
inline constexpr int i2gFolderNotWritable = 5;
inline constexpr int i2gDiskFull = 6;
inline constexpr int i2gNotReplaceable = 7;

// Writes "construction/intergeo.xml", "construction/preview.png" and the private entry with the
// whole drawing, in this order. The archive is built in memory and put in place only when
// completely written, so a failed write (a full disk, no memory) leaves an old file unchanged.
// The names of objects without an Intergeo form go to leftOut.
int SaveI2GFile(const QString& fileName, TGeoObjListe& Drawing, const TValTabData* ValTabData,
                const QByteArray& previewPng, QStringList& leftOut);
// The archive's bytes; false when the drawing could not be written.
bool BuildI2GArchive(TGeoObjListe& Drawing, const TValTabData* ValTabData, const QByteArray& previewPng,
                     QStringList& leftOut, QByteArray& out);

// Turns the object names of an Intergeo document into ids that are XML names and unique: other
// characters become "_", a name that does not start as an XML name gets a leading "_", and a
// changed name that meets another id gets a number. A name that needs no change keeps it.
// References in the constraints follow.
void MangleI2GIds(pugi::xml_document& doc);
// The id MangleI2GIds gives to name when no other id clashes with it.
[[nodiscard]] QString I2GIdOf(const QString& name);

// The German note for the user that other programs will not see the objects named in leftOut
// (resource id 64700); empty when leftOut is empty.
[[nodiscard]] QString I2GLeftOutMessage(const QStringList& leftOut);

// The entry of an archive (empty when missing or unreadable); for checks.
QByteArray ReadI2GEntry(const QString& fileName, const char* entry);

} // namespace planora
