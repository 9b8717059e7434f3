#pragma once
// Intergeo archives written by the editor: the construction document and a preview image in one
// zip file.
#include "model/GeoObjListe.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace planora {

// Result codes, the same as the drawing-file writer's.
inline constexpr int i2gWritten = 0;
inline constexpr int i2gBuildFailed = 1;
inline constexpr int i2gNotWritable = 2;
inline constexpr int i2gWriteFailed = 3;

// Writes "construction/intergeo.xml" and, when previewPng is not empty, "preview.png". The
// archive is built in memory and put in place only when completely written, so a failed write
// (a full disk, no memory) leaves an old file unchanged.
// The names of objects without an Intergeo form go to leftOut.
int SaveI2GFile(const QString& fileName, TGeoObjListe& Drawing, const QByteArray& previewPng, QStringList& leftOut);

// The entry of an archive written by SaveI2GFile (empty when missing or unreadable); for checks.
QByteArray ReadI2GEntry(const QString& fileName, const char* entry);

} // namespace planora
