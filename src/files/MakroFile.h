#pragma once
// Macro files (.mak): one macro of a drawing's macro list written as an XML document of its own,
// and a macro file read into a new macro appended to a drawing's list. Also the "macrolist"
// element of drawing files, installed into the drawing reader and writer.
#include "model/GeoObjListe.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <pugixml.hpp>

namespace planora {

// The macro format's namespace (not the drawing format's).
inline constexpr char kMacroNamespace[] = "https://planora.example.org/xml/qvmacro12";

enum class TMakroSave { Written, Failed };
// Results of reading a macro file.
inline constexpr int mfLoaded = 0;
inline constexpr int mfNotAMacro = 1;   // not a macro file, or its content makes no macro
inline constexpr int mfNotFound = 2;    // missing or empty

// Writes macro Index of Drawing's list to FileName (replacing it only when complete); on success
// the macro's FilePath becomes FileName. now is the date written (current time when invalid).
TMakroSave SaveMakroFile(const QString& FileName, TGeoObjListe& Drawing, int Index, const QDateTime& now = QDateTime());
// The document's bytes; false when the macro cannot be written whole (message in error).
bool BuildMakroFileBytes(TGeoObjListe& Drawing, int Index, const QDateTime& now, QByteArray& out,
                         QString* error = nullptr);
// Reads a macro file and appends its macro to Drawing's list. An XML syntax error throws
// EStreamError with a German message naming the file, the line and the parser's own text.
int LoadMakroFile(const QString& FileName, TGeoObjListe& Drawing);
// The same from memory (FilePath of the new macro: FileName).
int LoadMakroData(const QByteArray& data, const QString& FileName, TGeoObjListe& Drawing);
// The binary forms of older versions (same results); a read macro has its legacy intersection
// prototypes replaced.
int LoadLegacyMakroFile(const QString& FileName, TGeoObjListe& Drawing);
// The same from the file's bytes.
int LoadLegacyMakroData(const QByteArray& data, const QString& FileName, TGeoObjListe& Drawing);

// The drawing file's "macrolist": the writer leaves out a macro that cannot be written whole;
// the loader refills the list with every macro its reader takes and answers the names of those
// it refused (a nameless one by its place in the list).
void CreateMacroListNode(TGeoObjListe& Drawing, pugi::xml_node root);
QStringList LoadMacroList(const pugi::xml_node& root, TGeoObjListe& Drawing);
// Fills a macro element with "name", "helptext" and the step list; false when a step cannot be
// written (the element is then left as it was).
bool FillMacroNode(TGeoObjListe& Drawing, int Index, pugi::xml_node node, QString* error = nullptr);
// Installs the macro list into the drawing files and registers the macro files' texts.
void InstallMacroListIO();

} // namespace planora
