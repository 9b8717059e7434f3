#pragma once
// The reader of construction files of the two old binary generations: the file layout around the
// drawing (version header, section tags, value stream, trailer) and the conversions that bring an
// old drawing up to date. There is no writer.
#include <QByteArray>
#include <QString>
#include <memory>

namespace planora {

class TGeoObjListe;

// Results of the legacy reader.
inline constexpr int lgOkay = 0;
inline constexpr int lgLinksRepaired = 2;    // read, but links were missing and were repaired
inline constexpr int lgBadFile = 4;          // unknown header, no drawing record, or a failure of generation 1
inline constexpr int lgNoFile = 8;
inline constexpr int lgStreamError = 128;    // generation 2: a stream error
inline constexpr int lgOtherError = 256;     // generation 2: any other error

// Reads the file into a new drawing that replaces Drawing (which lends window rectangle, canvas and
// host window) once the drawing record was read.
int LoadLegacyGeoFile(const QString& FileName, std::unique_ptr<TGeoObjListe>& Drawing);
// The same from the file's bytes.
int LoadLegacyGeoData(const QByteArray& data, std::unique_ptr<TGeoObjListe>& Drawing);

} // namespace planora
