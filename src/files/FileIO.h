#pragma once
// Construction files (.geo, .geox read): the document around the drawing's own elements, the
// compressed container, the sniffing of the file head, and the result codes.
#include "model/GeoObjListe.h"
#include "platform/SafeFile.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>
#include <pugixml.hpp>

namespace planora {

struct TValTabData;

// The format's namespace; every file this program writes carries it.
inline constexpr char kGeoNamespace[] = "https://planora.example.org/xml/qv12";

// Largest uncompressed size a compressed file may declare, and the largest plausible ratio of
// uncompressed to compressed bytes (zlib's maximum is about 1032 : 1).
inline constexpr long long kMaxInflatedSize = 512LL * 1024 * 1024;
inline constexpr long long kMaxInflateRatio = 1032;
// Beyond this uncompressed size a compressed drawing may not compress better than drawings do
// (the most regular ones, a million like objects, come to about 40 : 1), so that a body of blanks
// or repeats is refused before it is inflated.
inline constexpr long long kFreelyInflatedSize = 16LL * 1024 * 1024;
inline constexpr long long kMaxDrawingInflateRatio = 200;

// What a read came to. Kept apart until the caller asks for the integer code, so that a failure
// and a count of dropped objects never add up to a success.
struct TGeoReadResult {
    // Stopped: the user stopped the read (long work, platform/LongWork.h); nothing was loaded.
    enum class Status { Loaded, UnknownHead, Failed, SyntaxError, NotFound, Stopped };
    // What the reader met when it could not read the file, for its own message; Repaired: an old
    // binary drawing read whole whose links had to be rebuilt (loaded all the same).
    enum class Fault { None, Folder, Empty, NotADrawing, Damaged, Repaired };
    enum Flag : int { NoEditVersion = 32 };
    Status status = Status::Loaded;
    int flags = 0;
    int dropped = 0;        // objects removed with their descendants (terms in a cycle, object numbers out
                            // of range or taken, parent lists naming the object or a parent twice, fewer
                            // parents read before the object than its kind needs)
    int placeholders = 0;   // unreadable elements kept as placeholders
    int placeholderDependants = 0;
    int damaged = 0;        // of the placeholders: elements holding values that do not parse
    Fault fault = Fault::None;
    QString error;          // parser or inflater message of a failed read

    // 0 loaded, -n loaded with n objects dropped; 1 unknown head, 4 a read
    // or build failure, 8 no file to open, 64 an XML syntax error, 32 (plus other flags) no edit version,
    // kReadStopped stopped by the user. Every failure is 1 or above whatever was dropped.
    [[nodiscard]] int Code() const;
    [[nodiscard]] bool Succeeded() const { return Code() <= 0; }
};

// The code of a read the user stopped.
inline constexpr int kReadStopped = 512;

// Reads a construction file into a new drawing that replaces Drawing (which lends window, canvas
// and host window). ValTabData gets the stored value-table state when the file has one.
int ReadGeoFile(const QString& FileName, std::unique_ptr<TGeoObjListe>& Drawing,
                std::unique_ptr<TValTabData>& ValTabData);
// The same; the whole result (a folder gives code 8 with its fault).
TGeoReadResult ReadGeoFileResult(const QString& FileName, std::unique_ptr<TGeoObjListe>& Drawing,
                                 std::unique_ptr<TValTabData>& ValTabData);
// The reader's own German message for the fault of a failed read of fileName (or the note on a
// repaired one); empty when the result has no fault of its own (the message of its code says it).
[[nodiscard]] QString ReadFaultMessage(const TGeoReadResult& result, const QString& fileName);

// Elements nested deeper than this below the root make a file damaged.
inline constexpr int kMaxElementDepth = 256;
// Whether the document holds elements nested deeper than that (walked without recursion).
[[nodiscard]] bool NestsTooDeeply(pugi::xml_document& doc);
// The same from memory; the whole result.
TGeoReadResult ReadGeoData(const QByteArray& data, std::unique_ptr<TGeoObjListe>& Drawing,
                           std::unique_ptr<TValTabData>& ValTabData);

// Head of a file held in memory: the head kind and the read position behind it.
void SniffFileHead(const QByteArray& data, QString& head, int& position);
// "TARVIK 0.9" <= head <= the current header, versions compared numerically.
[[nodiscard]] bool IsKnownFileHeader(const QString& head);
// Compares two family headers ("TARVIK 10.0" > "TARVIK 3.8"): <0, 0, >0.
[[nodiscard]] int CompareFileHeaders(const QString& a, const QString& b);

// The inflated bytes of a compressed body (the bytes behind the 10-character header), checked
// against its declared length and for bytes behind the stream's end; false with a message when
// anything is wrong. An implausible declared length is refused before anything is inflated.
bool InflateGeoBody(const QByteArray& body, QByteArray& out, QString& error);

// Writing. OutputForm 1 is the compressed form; 0, 2 and 3 the plain text, lines ending in CR LF.
// now is the edit date written (current time when invalid). An existing file is unchanged unless
// the result is wgWritten.
inline constexpr int wgWritten = 0;
inline constexpr int wgBuildFailed = 1;
inline constexpr int wgNotWritable = 2;
inline constexpr int wgNoMemory = 3;
// The file could not be written (a full disk, a size limit): the code whose message says just that.
inline constexpr int wgWriteFailed = wgBuildFailed;
// The folder takes no file: missing, or not writable (4 is the save commands' unknown type).
inline constexpr int wgFolderNotWritable = 5;
// The disk (or the user's quota) is full.
inline constexpr int wgDiskFull = 6;
// The file is another user's, in a folder that lets only its owner replace it (the sticky /tmp).
inline constexpr int wgNotReplaceable = 7;
// 0 when a writer may save at path; else wgNotWritable (the file there), wgFolderNotWritable or
// wgNotReplaceable.
[[nodiscard]] int WriteBarCode(const QString& path);
// The code of a failed write (wgWriteFailed, wgDiskFull, wgNotReplaceable); 0 for none.
[[nodiscard]] int WriteFaultCode(WriteFault fault);
// Copies the drawing file from as it stands to to (replacing what is there, through
// WriteFileSafely): a file result code (wgWritten; nothing to do when both name one file).
[[nodiscard]] int CopyDrawingFile(const QString& from, const QString& to);
int WriteGeoFile(const QString& FileName, TGeoObjListe& Drawing, const TValTabData* ValTabData, bool Check4JExp,
                 int OutputForm, const QDateTime& now = QDateTime());
// The bytes WriteGeoFile would write; false when the document could not be built or memory ran out.
bool BuildGeoFileBytes(TGeoObjListe& Drawing, const TValTabData* ValTabData, bool Check4JExp, int OutputForm,
                       QByteArray& out, const QDateTime& now = QDateTime());
// The document; false when building failed (running out of memory throws std::bad_alloc).
// keptElements, when given, receives the elements that placeholders keep as they were read.
bool CreateDrawingDocument(pugi::xml_document& doc, TGeoObjListe& Drawing, const TValTabData* ValTabData,
                           bool Check4JExp, const QDateTime& now = QDateTime(),
                           std::vector<pugi::xml_node>* keptElements = nullptr);

// The macro unit fills and reads the "macrolist" element; the loader answers the names of the
// macros it could not read (the drawing loads without them).
using MacroListWriter = void (*)(TGeoObjListe& Drawing, pugi::xml_node root);
using MacroListLoader = QStringList (*)(const pugi::xml_node& root, TGeoObjListe& Drawing);
void SetMacroListIO(MacroListWriter writer, MacroListLoader loader) noexcept;

// After the post-load pass of an XML drawing. The angle unit installs how the angles of drawings
// that still carry old label data convert it (run when NeedsOldAngleNameUpdate holds); the
// exercise-check unit installs how the check stored in an older file's header (hint, variable
// types, condition) becomes a check object (null when it cannot be made). Without them nothing
// is converted.
using OldAngleNameUpdater = void (*)(TGeoObjListe& Drawing);
using ExerciseCheckFactory = std::unique_ptr<TGeoObj> (*)(TGeoObjListe& Drawing, const QString& Hint,
                                                         const QString& VarTypes, const QString& Condition);
void SetOldAngleNameUpdater(OldAngleNameUpdater updater) noexcept;
void SetExerciseCheckFactory(ExerciseCheckFactory factory) noexcept;

// Registers the texts of this unit (unknown-object messages).
void RegisterFileTexts();

} // namespace planora
