#pragma once
// Reading Intergeo archives: the own drawing from the private entry when the archive carries one,
// else the construction translated element by element and constraint by constraint.
#include "model/GeoObjListe.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <pugixml.hpp>

namespace planora {

struct TValTabData;

// Where an archive written by this program keeps its own drawing.
inline constexpr char kI2GPrivateEntryPath[] = "private/org.example.planora/planora.xml";

// What an import met: the debug lines (also written to the debug log), among them every
// constraint and element name that could not be turned into an object.
struct TI2GImportReport {
    QStringList lines;
    int failures = 0;
    QHash<QString, QString> names;   // element id -> name of the object that stands for it
    bool collectNames = true;        // names is filled only when asked
    bool fromPrivateEntry = false;
};

// 0 read from the private entry or every constraint processed; -n read with n failures (objects
// the private entry's drawing dropped, or constraints of the construction); 1 the
// construction gave no object; else the code of the cause, each with the main window's message
// of that code: 4 an archive without a construction of a known form, 8 no file to read, 16 no
// archive (an empty file, other bytes, a pipe or a device), 64 XML that does not parse, 128 a
// damaged archive (an entry that does not inflate, a file or an entry beyond its size cap, XML
// nested deeper than any construction or drawing), kReadStopped the user stopped the read. On 0 or
// less Drawing is replaced; ValTabData is set only from the private entry.
inline constexpr int i2gUnknownFormat = 4;
inline constexpr int i2gNotFound = 8;
inline constexpr int i2gNoArchive = 16;
inline constexpr int i2gXmlSyntax = 64;
inline constexpr int i2gDamaged = 128;
int LoadI2GFile(const QString& FileName, std::unique_ptr<TGeoObjListe>& Drawing,
                std::unique_ptr<TValTabData>& ValTabData, TI2GImportReport* report = nullptr);
// The same for archive bytes held in memory.
int LoadI2GData(const QByteArray& archive, std::unique_ptr<TGeoObjListe>& Drawing,
                std::unique_ptr<TValTabData>& ValTabData, TI2GImportReport* report = nullptr);
// The construction document alone (the XML of "construction/*.xml"): 0, -n, 1, 4, 64, 128 or
// kReadStopped as above.
int ReadI2GConstruction(const QByteArray& xml, std::unique_ptr<TGeoObjListe>& Drawing,
                        TI2GImportReport* report = nullptr);

} // namespace planora
