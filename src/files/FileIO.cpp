// Construction files: document, compressed container, head sniffing and result codes.
#include "files/FileIO.h"
#include "files/LegacyGeoFile.h"
#include "files/XmlByteWriter.h"

#include "model/GeoConstants.h"
#include "model/GeoGroup.h"
#include "model/GeoObjListeXml.h"
#include "model/ModelTexts.h"
#include "model/TermCycles.h"
#include "platform/Errors.h"
#include "platform/LongWork.h"
#include "platform/NumberText.h"
#include "platform/ResourceStrings.h"
#include "platform/SafeFile.h"
#include "platform/Settings.h"
#include "platform/UiService.h"
#include "primitives/GLine.h"
#include "platform/DebugLog.h"
#include "support/GlobVars.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <sstream>
#include <zlib.h>

namespace planora {

namespace {

constexpr int ST_NEWER_VERSION = 64988;
constexpr int ST_UNKNOWN_OBJECTS = 64989;
constexpr int ST_UNKNOWN_WITH_DEPENDANTS = 64990;
constexpr int ST_LOOK_FOR_UPDATE = 64991;
constexpr int ST_FILE_IS_FOLDER = 64980;
constexpr int ST_FILE_IS_EMPTY = 64981;
constexpr int ST_FILE_NO_DRAWING = 64982;
constexpr int ST_FILE_DAMAGED = 64983;
constexpr int ST_FILE_REPAIRED = 25460;
constexpr int ST_MACROS_NOT_READ = 25461;
constexpr int ST_MACROS_LEFT_OUT = 25481;
constexpr int ST_GROUP_CONDITIONS_LOST = 25482;
constexpr int ST_GROUPS_NOT_MADE = 25483;
constexpr int ST_TERM_KEPT = 25484;
constexpr int ST_TERMS_KEPT = 25485;
constexpr int ST_UNNAMED_GROUP = 25486;

constexpr ResourceText kTexts[] = {
    {ST_NEWER_VERSION, u"Diese Datei wurde offenbar mit einer neueren Version von Planora erstellt.\r\n"},
    {ST_UNKNOWN_OBJECTS, u"Sie enthält einige unbekannte Objekte. Diese wurden deaktiviert, weshalb\r\ndie Zeichnung "
                         u"wahrscheinlich unvollständig ist.\r\r\n"},
    {ST_UNKNOWN_WITH_DEPENDANTS,
     u"Sie enthält unbekannte Objekte, von denen weitere Objekte abhängen.\r\nAll diese Objekte der Zeichnung mussten "
     u"deaktiviert werden. Daher\r\nist es sehr wahrscheinlich, dass die vorliegende Version von Planora\r\ndiese "
     u"Zeichnung nicht korrekt anzeigen kann.\r\r\n"},
    {ST_LOOK_FOR_UPDATE, u"Schauen Sie doch mal auf der Planora-Homepage (https://planora.example.org) nach,\r\nob ein "
                         u"Update verfügbar ist."},
    {ST_FILE_IS_FOLDER, u"\"%s\"\r\nist ein Ordner und keine Datei.\r\n\nBitte wählen Sie eine Zeichnungsdatei aus."},
    {ST_FILE_IS_EMPTY, u"Die Datei \"%s\"\r\nist leer und enthält daher keine Zeichnung."},
    {ST_FILE_NO_DRAWING, u"Die Datei \"%s\"\r\nist keine Planora-Zeichnung."},
    {ST_FILE_DAMAGED, u"Die Datei \"%s\"\r\nist beschädigt und kann nicht geladen werden."},
    {ST_FILE_REPAIRED, u"Die Datei \"%s\"\r\nwar beschädigt: Verknüpfungen zwischen ihren Objekten fehlten und "
                       u"wurden\r\nrepariert. Bitte prüfen Sie die Zeichnung."},
    {ST_MACROS_NOT_READ, u"\r\n\nDiese Makros konnten nicht gelesen werden: %s"},
    {ST_MACROS_LEFT_OUT, u"Alle Objekte der Zeichnung wurden gelesen, aber diese Makros\r\nkonnten nicht gelesen "
                         u"werden und fehlen daher:\r\n%s"},
    {ST_GROUP_CONDITIONS_LOST, u"Die Bedingungen dieser Gruppen konnten nicht gelesen werden\r\nund wurden "
                               u"entfernt; ihre Objekte werden nun immer gezeigt:\r\n%s"},
    {ST_GROUPS_NOT_MADE, u"Eine Zeichnung kann höchstens 32 Gruppen haben. Diese Gruppen\r\nwurden daher nicht "
                         u"angelegt, ihre Objekte bleiben erhalten:\r\n%s"},
    {ST_TERM_KEPT, u"Der Term dieses Objekts konnte nicht gelesen werden:\r\n%s\r\n\nDas Objekt bleibt mit seinem "
                   u"Term erhalten, ist aber ungültig,\r\nbis Sie den Term korrigieren. Möglicherweise wurde er\r\n"
                   u"mit einer neueren Version von Planora erstellt."},
    {ST_TERMS_KEPT, u"Die Terme dieser %s Objekte konnten nicht gelesen werden:\r\n%s\r\n\nDie Objekte bleiben mit "
                    u"ihren Termen erhalten, sind aber\r\nungültig, bis Sie die Terme korrigieren. Möglicherweise\r\n"
                    u"wurden sie mit einer neueren Version von Planora erstellt."},
    {ST_UNNAMED_GROUP, u"(ohne Namen)"},
};

MacroListWriter gMacroWriter = nullptr;
MacroListLoader gMacroLoader = nullptr;
OldAngleNameUpdater gOldAngleNameUpdater = nullptr;
ExerciseCheckFactory gExerciseCheckFactory = nullptr;

const QString kFamily = QStringLiteral("TARVIK");

QDateTime NowOr(const QDateTime& now) { return now.isValid() ? now : QDateTime::currentDateTime(); }

// The version part of a family header ("TARVIK 3.8" -> "3.8").
QString HeaderVersion(const QString& head) { return head.mid(kFamily.size()).trimmed(); }

void LogLine(const QString& line)
{
    if (DebugLogOn())
        WriteLogLine(line);
}

// Counts placeholders and the objects that depend on them.
void CountPlaceholders(const TGeoObjListe& D, TGeoReadResult& r)
{
    for (int i = 0; i < D.Count(); ++i) {
        const TGeoObj* GO = D.Items(i);
        if (GO->IsKindOf("TGUnknown")) {
            ++r.placeholders;
            r.placeholderDependants += GO->Children.Count();
        }
    }
}

// The placeholders stay in the drawing (so that a save writes their elements back); the user
// learns that parts of the drawing cannot be shown: values that do not parse and elements dropped
// for their numbers or parents mean a partly invalid file (macros that cannot be read named with
// it), unknown elements a newer version. Macros alone that cannot be read are a note of the read.
void ReportPlaceholders(const TGeoReadResult& r, int objects, int droppedElements, const QStringList& refusedMacros,
                        QStringList& notes)
{
    const QString macros = NoticeNameList(refusedMacros);
    if (r.damaged > 0 || droppedElements > 0) {
        QString text = Format(ResStr(ST_PARTLY_INVALID_DATA),
                              {QString::number(objects - r.damaged), QString::number(objects + droppedElements)});
        if (!refusedMacros.isEmpty())
            text += Format(ResStr(ST_MACROS_NOT_READ), {macros});
        Ui().ShowWarning(text);
    } else if (!refusedMacros.isEmpty()) {
        notes << Format(ResStr(ST_MACROS_LEFT_OUT), {macros});
    }
    if (r.placeholders == r.damaged)
        return;
    if (r.placeholderDependants == 0)
        Ui().ShowInfo(ResStr(ST_NEWER_VERSION) + ResStr(ST_UNKNOWN_OBJECTS) + ResStr(ST_LOOK_FOR_UPDATE));
    else
        Ui().ShowWarning(ResStr(ST_NEWER_VERSION) + ResStr(ST_UNKNOWN_WITH_DEPENDANTS) + ResStr(ST_LOOK_FOR_UPDATE));
}

// The groups of a list of group names, as the menus show them.
QString GroupNames(const QStringList& comments)
{
    QStringList quoted;
    for (const QString& c : comments)
        quoted << (c.isEmpty() ? ResStr(ST_UNNAMED_GROUP) : QLatin1Char('"') + c + QLatin1Char('"'));
    return NoticeNameList(quoted);
}

// A group read without its condition, or not made at all, loses no object: the read names it.
void NoteGroupLoss(const TGroupReadLoss& loss, QStringList& notes)
{
    if (!loss.lostConditions.isEmpty())
        notes << Format(ResStr(ST_GROUP_CONDITIONS_LOST), {GroupNames(loss.lostConditions)});
    if (!loss.refused.isEmpty())
        notes << Format(ResStr(ST_GROUPS_NOT_MADE), {GroupNames(loss.refused)});
}

// Objects whose terms do not compile stay, invalid, with their text, so that a save writes them
// back: the read names them (those on a placeholder are told with the placeholders).
void NoteKeptFaultyTerms(const TGeoObjListe& D, QStringList& notes)
{
    const QStringList names = D.CollectBuggyTermObjs();
    if (names.size() == 1)
        notes << Format(ResStr(ST_TERM_KEPT), {names.front()});
    else if (!names.isEmpty())
        notes << Format(ResStr(ST_TERMS_KEPT), {QString::number(names.size()), NoticeNameList(names)});
}

// mayHaveNameLabels stays true unless the read met no name label and nothing else may have added one.
// notes receives what the read tells once the drawing is whole.
void BuildDrawingFromDocument(const pugi::xml_document& doc, std::unique_ptr<TGeoObjListe>& Drawing,
                              std::unique_ptr<TValTabData>& ValTabData, TGeoReadResult& r, bool& mayHaveNameLabels,
                              QStringList& notes)
{
    try {
        // The new drawing borrows host window, visible canvas, window, scale and group-list
        // settings of the one it replaces and makes its own back buffer.
        TObjListReadInfo info;
        Drawing = CreateFromGeoDomData(doc.document_element(), Drawing.get(), ValTabData, &info);
        if (LongWorkStopped()) {
            r.status = TGeoReadResult::Status::Stopped;   // nothing of it is told: it is dropped
            return;
        }
        // A term in a cycle could never be computed: it goes with what names it. A term that does
        // not compile is judged after the post-load pass, once every object knows what it is.
        const std::vector<TGeoObj*> circular = RefuseSelfDependentTerms(*Drawing);
        if (LongWorkStopped()) {
            r.status = TGeoReadResult::Status::Stopped;
            return;
        }
        if (!circular.empty()) {
            QStringList names;
            for (const TGeoObj* GO : circular)
                names << GO->Name();
            r.dropped = Drawing->KillBuggyTermObjs(circular);
            LogLine(QStringLiteral("objects that contain circular terms: %1").arg(names.join(QStringLiteral(", "))));
            LogLine(QStringLiteral("deleted these objects and their children, altogether %1 objects").arg(r.dropped));
        }
        // Elements dropped for their numbers or parents are lost like the objects above: counted,
        // so that the file does not pass for whole and the next save does not lose them unasked.
        r.dropped += info.unconverted + info.dropped;
        NoteGroupLoss(info.groups, notes);
        if (info.placeholders > 0)   // placeholders come from the object list alone
            CountPlaceholders(*Drawing, r);
        r.damaged = info.damaged;
        QStringList refusedMacros;
        if (Drawing->LastEditVers.isEmpty())
            r.flags |= TGeoReadResult::NoEditVersion;
        else if (gMacroLoader)
            refusedMacros = gMacroLoader(doc.document_element(), *Drawing);
        ReportPlaceholders(r, Drawing->Count(), info.dropped, refusedMacros, notes);
        // The macro unit is handed the drawing and might add objects to it.
        mayHaveNameLabels = info.nameLabels > 0 || gMacroLoader != nullptr;
    } catch (const std::exception& e) {
        r.status = TGeoReadResult::Status::Failed;
        r.error = QString::fromUtf8(e.what());
    }
}

// The last steps of loading an XML drawing: the lines' indirect dragging, old angle labels, the exercise check of the older
// header form, and the host window told to refresh its menus and status bar.
void FinishXmlDrawing(TGeoObjListe& D)
{
    // Whether grabbing a line drags its free points depends on the parents the file gave it.
    for (int i = 0; i < D.Count(); ++i)
        if (TGeoObj* GO = D.Items(i); GO->IsA<TGLine>())
            static_cast<TGLine*>(GO)->Set_CBDI();
    if (gOldAngleNameUpdater && NeedsOldAngleNameUpdate(D))
        gOldAngleNameUpdater(D);
    if (!D.OldValidationCondition.isEmpty() && gExerciseCheckFactory) {
        if (std::unique_ptr<TGeoObj> check =
                gExerciseCheckFactory(D, D.OldValidationHint, D.OldValidationVars, D.OldValidationCondition)) {
            if (TGeoObj* inserted = D.InsertObject(std::move(check)))
                D.UpdateWithinBudget(inserted);   // the drawing's update is over: computed here
            D.OldValidationCondition.clear();
            D.OldValidationHint.clear();
            D.OldValidationVars.clear();
        }
    }
    // Bit 1 rebuilds the menus that depend on the drawing, bit 2 lays out the status bar.
    SendHostMessage(D.HostWinHandle, MSG_GEO_COMMAND, NC_REFRESH, RF_GROUP_MENU | RF_STATUSBAR_SIZE);
}

// Stops at the first element deeper than the limit.
struct DepthCheck : pugi::xml_tree_walker {
    bool tooDeep = false;
    bool for_each(pugi::xml_node&) override
    {
        tooDeep = depth() > kMaxElementDepth;
        return !tooDeep;
    }
};

void MarkDamaged(TGeoReadResult& r, const QString& error)
{
    r.status = TGeoReadResult::Status::Failed;
    r.fault = TGeoReadResult::Fault::Damaged;
    r.error = error;
}

bool HasChildElement(const pugi::xml_node& node)
{
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element)
            return true;
    return false;
}

bool ParseResult(pugi::xml_document& doc, const pugi::xml_parse_result& pr, TGeoReadResult& r)
{
    if (pr) {
        if (doc.document_element() == nullptr) {
            r.status = TGeoReadResult::Status::Failed;
            return false;
        }
        // A drawing's document element holds its header, window and objects: one without any
        // would give a drawing without even the coordinate system in place of the current one.
        if (!HasChildElement(doc.document_element())) {
            MarkDamaged(r, QStringLiteral("document element without content"));
            return false;
        }
        if (NestsTooDeeply(doc)) {
            MarkDamaged(r, QStringLiteral("elements nested too deeply"));
            return false;
        }
        return true;
    }
    r.status = pr.status == pugi::status_io_error || pr.status == pugi::status_out_of_memory
                   ? TGeoReadResult::Status::Failed
                   : TGeoReadResult::Status::SyntaxError;
    r.error = QString::fromUtf8(pr.description());
    return false;
}

bool ParseInto(pugi::xml_document& doc, const char* data, size_t size, TGeoReadResult& r)
{
    return ParseResult(doc, doc.load_buffer(data, size, pugi::parse_default, pugi::encoding_utf8), r);
}

// The same on a buffer that the document may keep and change (it must outlive the document).
bool ParseInPlace(pugi::xml_document& doc, QByteArray& buffer, TGeoReadResult& r)
{
    return ParseResult(doc,
                       doc.load_buffer_inplace(buffer.data(), static_cast<size_t>(buffer.size()), pugi::parse_default,
                                               pugi::encoding_utf8),
                       r);
}

} // namespace

void RegisterFileTexts() { ResourceStrings::RegisterDefaults(kTexts); }

bool NestsTooDeeply(pugi::xml_document& doc)
{
    DepthCheck check;
    doc.traverse(check);
    return check.tooDeep;
}

void SetMacroListIO(MacroListWriter writer, MacroListLoader loader) noexcept
{
    gMacroWriter = writer;
    gMacroLoader = loader;
}

void SetOldAngleNameUpdater(OldAngleNameUpdater updater) noexcept { gOldAngleNameUpdater = updater; }
void SetExerciseCheckFactory(ExerciseCheckFactory factory) noexcept { gExerciseCheckFactory = factory; }

int TGeoReadResult::Code() const
{
    switch (status) {
    case Status::UnknownHead: return 1 | flags;
    case Status::Failed: return 4 | flags;
    case Status::SyntaxError: return 64 | flags;
    case Status::NotFound: return 8 | flags;
    case Status::Stopped: return kReadStopped;
    case Status::Loaded: break;
    }
    return flags != 0 ? flags : -dropped;
}

// ===== head =====
void SniffFileHead(const QByteArray& data, QString& head, int& position)
{
    const QString text = QString::fromLatin1(data.left(20));
    position = 0;
    const int x = text.toLower().indexOf(QLatin1String("<?xml"));
    if (x >= 0) {
        head = text.mid(x, 6);
        return;
    }
    const int p = text.indexOf(kFamily);
    if (p >= 0) {
        head = text.mid(p, 10);
        position = p + 10;
        return;
    }
    head = text;
}

int CompareFileHeaders(const QString& a, const QString& b)
{
    const QString va = HeaderVersion(a);
    const QString vb = HeaderVersion(b);
    if (VersionLower(va, vb))
        return -1;
    if (VersionLower(vb, va))
        return 1;
    return 0;
}

bool IsKnownFileHeader(const QString& head)
{
    return head.startsWith(kFamily) && CompareFileHeaders(head, QStringLiteral("TARVIK 0.9")) >= 0 &&
           CompareFileHeaders(head, QString::fromUtf16(CurrentFileHeader)) <= 0;
}

// ===== compressed body =====
bool InflateGeoBody(const QByteArray& body, QByteArray& out, QString& error)
{
    if (body.size() < 8) {
        error = QStringLiteral("truncated length field");
        return false;
    }
    std::int64_t len = 0;
    for (int i = 7; i >= 0; --i)
        len = (len << 8) | static_cast<unsigned char>(body[i]);
    const long long packed = body.size() - 8;
    if (len < 0 || len > kMaxInflatedSize || len > kMaxInflateRatio * packed + 64 ||
        (len > kFreelyInflatedSize && len > kMaxDrawingInflateRatio * packed)) {
        error = QStringLiteral("implausible uncompressed length");
        return false;
    }
    out.resize(static_cast<qsizetype>(len));
    z_stream zs;
    std::memset(&zs, 0, sizeof zs);
    if (inflateInit(&zs) != Z_OK) {
        error = QStringLiteral("inflater not available");
        return false;
    }
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.constData() + 8));
    zs.avail_in = static_cast<uInt>(packed);
    constexpr long long kStep = 1 << 20;
    int rc = Z_OK;
    while (rc == Z_OK) {
        const long long room = len - static_cast<long long>(zs.total_out);
        zs.next_out = reinterpret_cast<Bytef*>(out.data() + zs.total_out);
        zs.avail_out = static_cast<uInt>(std::min(room, kStep));
        if (room == 0) {
            // The declared length is reached: only the stream end may follow.
            unsigned char probe = 0;
            zs.next_out = &probe;
            zs.avail_out = 1;
            rc = inflate(&zs, Z_NO_FLUSH);
            if (rc == Z_STREAM_END && zs.avail_out == 1)
                break;
            rc = Z_DATA_ERROR;
            break;
        }
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc == Z_BUF_ERROR && zs.avail_in == 0)
            break;   // input ended early
    }
    // Bytes behind the stream's end belong to no drawing: the file was damaged or spliced.
    const bool ok = rc == Z_STREAM_END && static_cast<long long>(zs.total_out) == len && zs.avail_in == 0;
    inflateEnd(&zs);
    if (!ok) {
        error = QStringLiteral("compressed data damaged or of another length than declared");
        out.clear();
    }
    return ok;
}

// ===== reading =====
TGeoReadResult ReadGeoData(const QByteArray& data, std::unique_ptr<TGeoObjListe>& Drawing,
                           std::unique_ptr<TValTabData>& ValTabData)
{
    if (Drawing)
        Drawing->EndSimulation();
    const TLongWorkScope work(LongWorkKind::Load);
    const FileNumberFormat numbers;
    GlobalSettings& set = Settings();
    const QString oldProgVersion = set.DrawingProgVersion;
    set.DrawingProgVersion.clear();
    TGeoReadResult r;

    QString head;
    int pos = 0;
    SniffFileHead(data, head, pos);
    QByteArray inflated;   // the text of a compressed file; the document parses it in place
    pugi::xml_document doc;
    bool mayHaveNameLabels = true;
    bool fromXml = true;
    QStringList notes;
    if (head.toLower().contains(QLatin1String("xml"))) {
        LogLine(QStringLiteral("\tStart building DOM tree from XML file data."));
        QElapsedTimer t;
        t.start();
        if (ParseInto(doc, data.constData(), static_cast<size_t>(data.size()), r)) {
            LogLine(QStringLiteral("\tReady building DOM tree after %1 sec.").arg(FloatToStrFixed(t.elapsed() / 1000.0, 3, QLatin1Char('.')), 6));
            LogLine(QStringLiteral("\tStart building objects from DOM tree."));
            t.restart();
            BuildDrawingFromDocument(doc, Drawing, ValTabData, r, mayHaveNameLabels, notes);
            LogLine(QStringLiteral("\tReady building objects after %1 sec.").arg(FloatToStrFixed(t.elapsed() / 1000.0, 3, QLatin1Char('.')), 6));
        }
    } else if (head.startsWith(kFamily) && CompareFileHeaders(head, QStringLiteral("TARVIK 2.6")) > 0) {
        const qsizetype start = std::min<qsizetype>(pos, data.size());   // a head cut short leaves no body
        if (!InflateGeoBody(QByteArray::fromRawData(data.constData() + start, data.size() - start), inflated,
                            r.error))
            MarkDamaged(r, r.error);
        else if (ParseInPlace(doc, inflated, r))
            BuildDrawingFromDocument(doc, Drawing, ValTabData, r, mayHaveNameLabels, notes);
    } else if (head.startsWith(kFamily)) {
        fromXml = false;
        if (const int code = LoadLegacyGeoData(data, Drawing); code == lgLinksRepaired) {
            // Read whole, with links rebuilt: opened, and the user is told.
            r.fault = TGeoReadResult::Fault::Repaired;
        } else if (code != lgOkay) {
            r.status = TGeoReadResult::Status::Failed;
            r.error = QStringLiteral("legacy drawing: %1").arg(code);
            if (code == lgStreamError)
                r.fault = TGeoReadResult::Fault::Damaged;
        }
    } else {
        r.status = TGeoReadResult::Status::UnknownHead;
        r.fault = data.trimmed().isEmpty() ? TGeoReadResult::Fault::Empty : TGeoReadResult::Fault::NotADrawing;
    }

    if (set.DrawingProgVersion.isEmpty() && Drawing && r.status == TGeoReadResult::Status::Loaded)
        set.DrawingProgVersion = !Drawing->LastEditVers.isEmpty() ? Drawing->LastEditVers : Drawing->CreationVers;
    if (r.Succeeded() && Drawing) {
        // The first update makes the labels the user sees: in the interface's number format.
        const ShownNumberFormat shown;
        try {
            r.dropped += AfterLoading(*Drawing, fromXml, mayHaveNameLabels);
            if (!LongWorkStopped()) {
                FinishXmlDrawing(*Drawing);
                NoteKeptFaultyTerms(*Drawing, notes);
            }
        } catch (const std::exception& e) {
            r.status = TGeoReadResult::Status::Failed;
            r.error = QString::fromUtf8(e.what());
        }
    }
    if (LongWorkStopped())
        r.status = TGeoReadResult::Status::Stopped;
    if (!r.Succeeded())
        set.DrawingProgVersion = oldProgVersion;
    else if (!notes.isEmpty())
        Ui().ShowWarning(notes.join(QStringLiteral("\r\n\n")));
    return r;
}

TGeoReadResult ReadGeoFileResult(const QString& FileName, std::unique_ptr<TGeoObjListe>& Drawing,
                                 std::unique_ptr<TValTabData>& ValTabData)
{
    TGeoReadResult r;
    QByteArray data;
    switch (ReadRegularFile(FileName, kMaxInflatedSize, data)) {
    case FileRead::Ok:
        return ReadGeoData(data, Drawing, ValTabData);
    case FileRead::TooLarge:
        MarkDamaged(r, QStringLiteral("file too large"));
        return r;
    case FileRead::Folder:
        r.fault = TGeoReadResult::Fault::Folder;
        break;
    case FileRead::NotAFile:   // a pipe or a device holds no drawing
        r.fault = TGeoReadResult::Fault::NotADrawing;
        break;
    case FileRead::Unreadable:
        MarkDamaged(r, QStringLiteral("file not readable"));
        return r;
    case FileRead::Missing:
        break;
    }
    r.status = TGeoReadResult::Status::NotFound;
    return r;
}

int ReadGeoFile(const QString& FileName, std::unique_ptr<TGeoObjListe>& Drawing,
                std::unique_ptr<TValTabData>& ValTabData)
{
    return ReadGeoFileResult(FileName, Drawing, ValTabData).Code();
}

QString ReadFaultMessage(const TGeoReadResult& result, const QString& fileName)
{
    switch (result.fault) {
    case TGeoReadResult::Fault::Folder: return Format(ResStr(ST_FILE_IS_FOLDER), {fileName});
    case TGeoReadResult::Fault::Empty: return Format(ResStr(ST_FILE_IS_EMPTY), {fileName});
    case TGeoReadResult::Fault::NotADrawing: return Format(ResStr(ST_FILE_NO_DRAWING), {fileName});
    case TGeoReadResult::Fault::Damaged: return Format(ResStr(ST_FILE_DAMAGED), {fileName});
    case TGeoReadResult::Fault::Repaired: return Format(ResStr(ST_FILE_REPAIRED), {fileName});
    case TGeoReadResult::Fault::None: break;
    }
    return QString();
}

// ===== writing =====
bool CreateDrawingDocument(pugi::xml_document& doc, TGeoObjListe& D, const TValTabData* ValTabData, bool Check4JExp,
                           const QDateTime& now, std::vector<pugi::xml_node>* keptElements)
{
    DecimalSeparatorGuard numbers(QLatin1Char('.'));
    try {
        D.EndSimulation();   // random positions of a check never reach a file
        D.KillInvalidObjects();   // the undo area goes, and so does every mapping that nothing maps with
        doc.reset();
        pugi::xml_node decl = doc.append_child(pugi::node_declaration);
        decl.append_attribute("version").set_value("1.0");
        pugi::xml_node root = doc.append_child("qv:drawing");
        root.append_attribute("xmlns:qv").set_value(kGeoNamespace);
        root.append_attribute("xmlns:xsi").set_value("http://www.w3.org/2001/XMLSchema-instance");
        root.append_attribute("xsi:schemaLocation")
            .set_value((std::string(kGeoNamespace) + " " + kGeoNamespace + ".xsd").c_str());
        CreateHeaderNode(D, root, NowOr(now));
        CreateWindowNode(D, root, ValTabData);
        if (gMacroWriter)
            gMacroWriter(D, root);
        CreateObjListNode(D, root, Check4JExp, keptElements);
        if (const auto* groups = dynamic_cast<const TGeoGroupList*>(D.GroupList.get()))
            groups->CreateGroupListNode(root);
        return true;
    } catch (const std::bad_alloc&) {
        doc.reset();
        throw;
    } catch (const std::exception&) {
        doc.reset();
        return false;
    }
}

namespace {
// A comment text that no node's text contains, so that "<!--" + marker can stand only for a
// kept element in the formatted document (elsewhere "<" is escaped).
std::string UnusedMarker(pugi::xml_document& doc)
{
    struct Texts : pugi::xml_tree_walker {
        std::string marker = "kept-element-";
        bool for_each(pugi::xml_node& node) override
        {
            while (std::strstr(node.value(), marker.c_str()) != nullptr)
                marker += '-';
            return true;
        }
    } texts;
    doc.traverse(texts);
    return texts.marker;
}

// The formatted document in which each kept element is written as it was read, without
// indentation inside it: a comment stands in for it while pugixml indents the rest, and its
// unindented text then takes the comment's place.
QByteArray FormattedText(pugi::xml_document& doc, const std::vector<pugi::xml_node>& kept)
{
    const std::string marker = UnusedMarker(doc);
    std::vector<QByteArray> keptTexts;
    keptTexts.reserve(kept.size());
    for (size_t k = 0; k < kept.size(); ++k) {
        XmlByteWriter raw;
        kept[k].print(raw, "", pugi::format_raw, pugi::encoding_utf8);
        keptTexts.push_back(std::move(raw.bytes));
        pugi::xml_node parent = kept[k].parent();
        parent.insert_child_before(pugi::node_comment, kept[k]).set_value((marker + std::to_string(k)).c_str());
        parent.remove_child(kept[k]);
    }
    XmlByteWriter w;
    // The document carries its own declaration; pugixml must not add a second one.
    doc.save(w, "\t", pugi::format_default | pugi::format_no_declaration, pugi::encoding_utf8);
    if (kept.empty())
        return std::move(w.bytes);
    QByteArray out;
    qsizetype from = 0;
    for (size_t k = 0; k < kept.size(); ++k) {
        const QByteArray comment = QByteArray("<!--") + marker.c_str() + QByteArray::number(qulonglong(k)) + "-->";
        const qsizetype at = w.bytes.indexOf(comment, from);
        if (at < 0)
            throw EConsistencyError("FileIO", __LINE__, QStringLiteral("kept element lost while formatting"));
        out += QByteArrayView(w.bytes).sliced(from, at - from);
        out += keptTexts[k];
        from = at + comment.size();
    }
    out += QByteArrayView(w.bytes).sliced(from);
    return out;
}

// Whether a line holds nothing but tabs and line ends.
bool IsBlankLine(QByteArrayView line)
{
    return std::all_of(line.begin(), line.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; });
}

// The plain form: the formatted document without blank lines, each line ended by CR LF.
QByteArray PlainText(pugi::xml_document& doc, const std::vector<pugi::xml_node>& kept)
{
    const QByteArray text = FormattedText(doc, kept);
    QByteArray out;
    out.reserve(text.size() + text.size() / 16);
    for (qsizetype from = 0; from < text.size();) {
        qsizetype end = text.indexOf('\n', from);
        if (end < 0)
            end = text.size();
        QByteArrayView line = QByteArrayView(text).sliced(from, end - from);
        if (line.endsWith('\r'))
            line.chop(1);   // a CR of the text itself must not double the line end
        if (!IsBlankLine(line))
            out.append(line).append("\r\n");
        from = end + 1;
    }
    return out;
}

bool Compressed(const QByteArray& plain, QByteArray& out)
{
    uLongf packedSize = compressBound(static_cast<uLong>(plain.size()));
    QByteArray packed(static_cast<qsizetype>(packedSize), '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                  reinterpret_cast<const Bytef*>(plain.constData()), static_cast<uLong>(plain.size()), 9) != Z_OK)
        return false;
    packed.resize(static_cast<qsizetype>(packedSize));
    const QByteArray header = QString::fromUtf16(CurrentFileHeader).toLatin1();
    out.clear();
    out.append(static_cast<char>(header.size() & 0xFF));
    out.append(static_cast<char>((header.size() >> 8) & 0xFF));
    out += header;
    const std::uint64_t len = static_cast<std::uint64_t>(plain.size());
    for (int i = 0; i < 8; ++i)
        out.append(static_cast<char>((len >> (8 * i)) & 0xFF));
    out += packed;
    return true;
}

// The file's bytes; false when the document could not be built. Running out of memory throws.
bool BuildBytes(TGeoObjListe& Drawing, const TValTabData* ValTabData, bool Check4JExp, int OutputForm,
                QByteArray& out, const QDateTime& now)
{
    pugi::xml_document doc;
    std::vector<pugi::xml_node> kept;
    if (!CreateDrawingDocument(doc, Drawing, ValTabData, Check4JExp, now, &kept))
        return false;
    const QByteArray plain = PlainText(doc, kept);
    if (OutputForm == 1)
        return Compressed(plain, out);
    out = plain;
    return true;
}
} // namespace

bool BuildGeoFileBytes(TGeoObjListe& Drawing, const TValTabData* ValTabData, bool Check4JExp, int OutputForm,
                       QByteArray& out, const QDateTime& now)
{
    try {
        return BuildBytes(Drawing, ValTabData, Check4JExp, OutputForm, out, now);
    } catch (const std::exception&) {   // running out of memory fails the build, never aborts
        out.clear();
        return false;
    }
}

int WriteBarCode(const QString& path)
{
    switch (WriteBarOf(path)) {
    case WriteBar::None: return wgWritten;
    case WriteBar::File: return wgNotWritable;
    case WriteBar::Folder: return wgFolderNotWritable;
    case WriteBar::OthersFile: return wgNotReplaceable;
    }
    return wgNotWritable;
}

int WriteFaultCode(WriteFault fault)
{
    switch (fault) {
    case WriteFault::None: return wgWritten;
    case WriteFault::Failed: return wgWriteFailed;
    case WriteFault::DiskFull: return wgDiskFull;
    case WriteFault::NotReplaceable: return wgNotReplaceable;
    }
    return wgWriteFailed;
}

int CopyDrawingFile(const QString& from, const QString& to)
{
    const QString source = QFileInfo(from).canonicalFilePath();
    if (!source.isEmpty() && source == QFileInfo(to).canonicalFilePath())
        return wgWritten;
    if (const int bar = WriteBarCode(to))
        return bar;
    QByteArray bytes;
    if (ReadRegularFile(from, kMaxInflatedSize, bytes) != FileRead::Ok)
        return wgWriteFailed;
    return WriteFaultCode(WriteFileTellingWhy(to, bytes));
}

int WriteGeoFile(const QString& FileName, TGeoObjListe& Drawing, const TValTabData* ValTabData, bool Check4JExp,
                 int OutputForm, const QDateTime& now)
{
    if (const int bar = WriteBarCode(FileName))
        return bar;
    QByteArray bytes;
    try {
        if (!BuildBytes(Drawing, ValTabData, Check4JExp, OutputForm, bytes, now))
            return wgBuildFailed;
    } catch (const std::bad_alloc&) {
        return wgNoMemory;
    } catch (const std::exception&) {
        return wgBuildFailed;
    }
    return WriteFaultCode(WriteFileTellingWhy(FileName, bytes));
}

} // namespace planora
