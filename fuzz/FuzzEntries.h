#pragma once
// The body of every fuzz target. libFuzzer calls one of them through FuzzMain.cpp; the replay test
// calls each of them on every stored input of its target. Each returns 0 (libFuzzer's "keep").
#include <cstddef>
#include <cstdint>

namespace planora::fuzz {

// Arbitrary bytes as a construction file: read with every class registered, written back, freed.
int ReadGeoFile(const std::uint8_t* data, std::size_t size);
// Arbitrary bytes as a legacy value stream and the legacy records that stand on it.
int LegacyStream(const std::uint8_t* data, std::size_t size);
// Arbitrary text as stored formatted text and as the RTF of older drawings.
int FormatText(const std::uint8_t* data, std::size_t size);
// Arbitrary bytes as clipboard text and a run of edits (keys, pastes, selections, links, styles,
// mouse) on the formatted-text edit control's core.
int FormatEdit(const std::uint8_t* data, std::size_t size);
// Arbitrary text as the data of a picture element, decoded and read under the picture caps.
int PictureData(const std::uint8_t* data, std::size_t size);
// Arbitrary bytes as an existing HTML page: scanned for viewer tags, text blocks and the author, and
// rewritten for every tag and for a new one.
int HtmlPageScan(const std::uint8_t* data, std::size_t size);
// Arbitrary text as menu-configuration data: applied, written as stored lines and read back.
int MenuConfigData(const std::uint8_t* data, std::size_t size);
// Arbitrary bytes as an Intergeo archive, read through the zip wrapper and its caps.
int IntergeoArchive(const std::uint8_t* data, std::size_t size);
// Arbitrary text as an Intergeo construction document, so that the constraints are reached
// without the zip framing.
int IntergeoConstruction(const std::uint8_t* data, std::size_t size);
// Arbitrary text as a folder URL (first line) and a relative link (the rest), joined.
int CombineURL(const std::uint8_t* data, std::size_t size);
// Arbitrary text as a check condition and the variable kinds chosen so far.
int CheckVariables(const std::uint8_t* data, std::size_t size);
// Arbitrary text as the saved "marked" list and bounds of a value table.
int ValueTableState(const std::uint8_t* data, std::size_t size);
// Arbitrary bytes as a macro file: read into a drawing, written back, replayed on new points.
int LoadMakroFile(const std::uint8_t* data, std::size_t size);
// Arbitrary bytes as a macro file of the old binary forms, from memory: read, written back as XML
// and read again, replayed on new points.
int LegacyMakro(const std::uint8_t* data, std::size_t size);
// Legacy binary drawings of both old generations from memory.
int LegacyDrawing(const std::uint8_t* data, std::size_t size);
// Arbitrary text as a numeric term and as a condition: compiled and, when it compiles, walked.
int TermText(const std::uint8_t* data, std::size_t size);
// Arbitrary text as a recipe of a drawing (fuzz_term_drawing.cpp): objects of every kind that holds
// a term, with their term texts, written as a drawing file and read, recomputed, saved and read again.
int TermsInDrawings(const std::uint8_t* data, std::size_t size);
// Arbitrary text as a drawing's path (first line) and a link address in it (the rest), classified.
int ClassifyLink(const std::uint8_t* data, std::size_t size);

} // namespace planora::fuzz
