// The drawing's elements of a construction file and the rebuild of a drawing from them.
#include "model/GeoObjListeXml.h"

#include "math/MathBasics.h"
#include "model/GParentObj.h"
#include "model/GeoGroup.h"
#include "model/ModelTexts.h"
#include "model/ParentNeeds.h"
#include "model/TermCycles.h"
#include "platform/Errors.h"
#include "platform/LongWork.h"
#include "platform/NumberText.h"
#include "platform/ResourceStrings.h"
#include "platform/Settings.h"
#include "platform/UiService.h"
#include "platform/DebugLog.h"
#include "support/GlobVars.h"
#include "support/TextHelpers.h"

#include <QByteArray>
#include <QDateTime>
#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>

namespace planora {

namespace {

constexpr ResourceText kTexts[] = {
    {ST_PARTLY_INVALID_DATA,
     u"Die Datei enthält leider teilweise ungültige Daten.\r\n\nPlanora hat versucht, möglichst viel von der "
     u"ursprünglichen Zeichnung\r\nzu bewahren, aber leider konnten nur %s von %s Objekten erfolgreich\r\ngelesen "
     u"werden.\r\n\nOb die eingelesenen Objekte wirklich korrekt sind, kann Planora nicht\r\nentscheiden. "
     u"Notfalls müssen Sie die Zeichnung neu anfertigen."},
};

PlaceholderFactory gPlaceholderFactory = nullptr;
OldMappedConverter gOldMappedConverter = nullptr;

const QString kDateForm = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

QString RunningVersion() { return ProgramVersion().ToString(); }

void AppendTextChild(pugi::xml_node parent, const char* name, const QString& text)
{
    parent.append_child(name).text().set(text.toUtf8().constData());
}

// Window sizes beyond any screen, and window origins beyond what pixel coordinates hold, are no
// window this program wrote.
constexpr double kMaxWindowPixels = 100000.0;
constexpr double kMaxOriginPixels = 1.0e9;

// Accepts only a window that can become a scale: finite, ordered, of a size in pixels that a
// screen can have, with its origin inside the pixel range. Otherwise the drawing keeps the device
// scale.
bool WindowUsable(double xmin, double xmax, double ymin, double ymax, double W, double H)
{
    for (double v : {xmin, xmax, ymin, ymax, W, H})
        if (!std::isfinite(v))
            return false;
    if (!(xmax > xmin) || !(ymax > ymin) || !(W >= 1 && W <= kMaxWindowPixels) || !(H >= 1 && H <= kMaxWindowPixels))
        return false;
    const double ppx = W / (xmax - xmin);
    const double ppy = H / (ymax - ymin);
    return std::isfinite(ppx) && std::isfinite(ppy) && ppx > 0 && ppy > 0 && std::abs(xmin * ppx) <= kMaxOriginPixels &&
           std::abs(ymax * ppy) <= kMaxOriginPixels;
}

// A window value: "nan" and "inf" are numbers that the window check then refuses; anything else
// that is no number fails the read.
double WindowValue(const pugi::xml_node& node, const char* name)
{
    const QString text = xml::Attr(node, name).trimmed().toLower();
    const QString magnitude = text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+')) ? text.mid(1) : text;
    if (magnitude == QLatin1String("nan") || magnitude == QLatin1String("inf") || magnitude == QLatin1String("infinity"))
        return std::numeric_limits<double>::quiet_NaN();
    return xml::AttrFloat(node, name, 0.0);
}

void ReadHeader(TGeoObjListe& D, const pugi::xml_node& header)
{
    const pugi::xml_node created = header.child("created");
    if (created) {
        D.CreationProg = xml::Attr(created, "prog_name");
        D.CreationVers = xml::Attr(created, "prog_version");
        D.CreationDate = xml::Attr(created, "date");
        if (const pugi::xml_node edited = header.child("edited")) {
            D.LastEditProg = xml::Attr(edited, "prog_name");
            D.LastEditVers = xml::Attr(edited, "prog_version");
            D.LastEditDate = xml::Attr(edited, "date");
        } else {
            D.LastEditProg = D.CreationProg;
            D.LastEditVers = D.CreationVers;
            D.LastEditDate = D.CreationDate;
        }
    }
    if (const pugi::xml_node env = header.child("environment")) {
        if (const pugi::xml_node val = env.child("validation")) {
            D.OldValidationCondition = xml::Attr(val, "condition");
            D.OldValidationHint = xml::Attr(val, "hint");
            D.OldValidationVars = xml::Attr(val, "vartypes");
        }
        D.CmdString.clear();
        if (const pugi::xml_node cmds = env.child("commands"))
            D.CmdString = UnescapeXMLLine(xml::Text(cmds));
        const pugi::xml_node links = env.child("links");
        D.LinkForward = links ? xml::Attr(links, "forward") : QString();
        D.LinkBack = links ? xml::Attr(links, "back") : QString();
    }
    D.CRText.clear();
    D.CRNr = 0;
    if (const pugi::xml_node cr = header.child("copyright")) {
        if (!xml::HasAttr(cr, "sign_code"))
            throw EConvertError(QStringLiteral("'' ist kein gültiger Integerwert"));
        D.CRNr = static_cast<int>(static_cast<std::uint32_t>(xml::AttrInt(cr, "sign_code", 0)) ^ SignCodeMask);
        QString text = xml::Text(cr);
        if (!text.isEmpty()) {
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            if (text.endsWith(QLatin1Char('\n')))
                text.chop(1);
            D.CRText = text.split(QLatin1Char('\n'));
        }
    }
}

void ReadWindowData(TGeoObjListe& D, const pugi::xml_node& wd, std::unique_ptr<TValTabData>& ValTabData)
{
    const pugi::xml_node lw = wd.child("log_window");
    const pugi::xml_node sw = wd.child("scr_window");
    const double xmin = WindowValue(lw, "xmin");
    const double xmax = WindowValue(lw, "xmax");
    const double ymin = WindowValue(lw, "ymin");
    const double ymax = WindowValue(lw, "ymax");
    const double W = WindowValue(sw, "width");
    const double H = WindowValue(sw, "height");

    D.BackgroundColor = clWhite;
    if (const pugi::xml_node bc = wd.child("back_col"); bc && !xml::Text(bc).trimmed().isEmpty()) {
        long long c = 0;
        if (!xml::TryParseIntText(xml::Text(bc), c))
            throw EConvertError(QStringLiteral("'%1' ist kein gültiger Integerwert").arg(xml::Text(bc)));
        D.BackgroundColor = static_cast<TColor>(static_cast<unsigned long long>(c) & 0xFFFFFFu);
    }

    const QFont& def = DefStartFont();
    D.StartFont = TFont();
    D.StartFont.Name = def.family();
    D.StartFont.Size = def.pointSize() > 0 ? def.pointSize() : D.StartFont.Size;
    D.StartFont.Style = (def.bold() ? unsigned{fsBold} : 0u) | (def.italic() ? unsigned{fsItalic} : 0u) |
                        (def.underline() ? unsigned{fsUnderline} : 0u) |
                        (def.strikeOut() ? unsigned{fsStrikeOut} : 0u);
    if (const pugi::xml_node sf = wd.child("startfont")) {
        if (xml::HasAttr(sf, "fontname"))
            D.StartFont.Name = xml::Attr(sf, "fontname");
        // Held to the sizes the options dialog offers: a size of two thousand million points
        // leaves no room for a single axis number.
        D.StartFont.Size = OptionRanges.FontSize.Clamp(xml::AttrInt(sf, "fontsize", D.StartFont.Size));
        D.StartFont.Charset = xml::AttrInt(sf, "fontcharset", 1);
        D.StartFont.Style &= ~static_cast<unsigned>(fsBold);
        if (xml::IsTrueText(xml::Attr(sf, "attr_bold")))
            D.StartFont.Style |= fsBold;
    }

    GlobalSettings& set = Settings();
    set.LengthDecimals = 3;
    set.AreaDecimals = 2;
    set.AngleDecimals = 0;
    D.LengthUnit = set.DefLengthUnit;
    D.AreaUnit = set.DefAreaUnit;
    D.AngleUnit = set.DefAngleUnit;
    set.OrientedAngles = true;
    int locLineStatus = set.DefLocLineStatus;
    if (const pugi::xml_node op = wd.child("options")) {
        set.LengthDecimals = xml::AttrInt(op, "LengthDecimals", 3);
        set.AreaDecimals = xml::AttrInt(op, "AreaDecimals", 2);
        set.AngleDecimals = xml::AttrInt(op, "AngleDecimals", 0);
        if (xml::HasAttr(op, "LengthUnit"))
            D.LengthUnit = xml::Attr(op, "LengthUnit");
        if (xml::HasAttr(op, "AreaUnit"))
            D.AreaUnit = xml::Attr(op, "AreaUnit");
        if (xml::HasAttr(op, "AngleUnit"))
            D.AngleUnit = xml::Attr(op, "AngleUnit");
        if (xml::HasAttr(op, "SignedAngles"))
            set.OrientedAngles = xml::IsTrueText(xml::Attr(op, "SignedAngles"));
        locLineStatus = xml::AttrInt(op, "DefLocLineStatus", locLineStatus);
    }
    D.WriteNewLocLineStatus(locLineStatus);

    if (const pugi::xml_node vt = wd.child("ValTabData")) {
        if (!ValTabData)
            ValTabData = std::make_unique<TValTabData>();
        const QString vis = xml::Attr(vt, "visible").toLower();
        ValTabData->vis = vis == QLatin1String("true") || vis == QLatin1String("-1");
        ValTabData->xmin = xml::Attr(vt, "xmin");
        ValTabData->xmax = xml::Attr(vt, "xmax");
        ValTabData->dx = xml::Attr(vt, "dx");
        ValTabData->marked = xml::Attr(vt, "marked");
        ValTabData->rect = TRect(xml::AttrInt(vt, "left", 0), xml::AttrInt(vt, "top", 0), xml::AttrInt(vt, "right", 0),
                                 xml::AttrInt(vt, "bottom", 0));
    }
    if (const pugi::xml_node cmds = wd.child("commands"))
        D.CmdString = xml::Text(cmds);

    if (WindowUsable(xmin, xmax, ymin, ymax, W, H)) {
        const double ppx = W / (xmax - xmin);
        const double ppy = H / (ymax - ymin);
        // The stored window is fitted by scale with its top-left corner at the window's top-left.
        const TPoint origin(Round(-xmin * ppx), Round(ymax * ppy));
        // Of the scales that write these corners, the one the writing drawing kept.
        const double sx = ScaleOfWrittenCorners(0, W, origin.x, xmin, xmax);
        const double sy = -ScaleOfWrittenCorners(0, H, origin.y, ymax, ymin);
        D.InitScale(std::isfinite(sx) && sx > 0 ? sx : ppx, std::isfinite(sy) && sy > 0 ? sy : ppy, origin,
                    D.WindowRect());
    }
}

// Keeps only parent numbers of objects already read: a file lists parents first, so anything
// else (a missing object, a forward reference, a cycle, the object itself) is dropped. GO is not
// yet a member, and the number index holds members only.
void DropUnusableParentNumbers(const TGeoObjListe& D, TGeoObj& GO)
{
    for (int k = GO.Parent.Count() - 1; k >= 0; --k)
        if (GO.Parent.IsNumber(k) && D.GetObj(GO.Parent.SafeGetGeoNum(k)) == nullptr)
            GO.Parent.Delete(k);
}

// Drops the parent numbers GO cannot be given, then answers whether it keeps as many parents
// as its kind needs.
bool KeepsEnoughParents(const TGeoObjListe& D, TGeoObj& GO, const TParentNeed* need)
{
    DropUnusableParentNumbers(D, GO);
    if (need == nullptr)
        return true;
    const int kept = GO.Parent.Count();
    return kept >= ParentsNeeded(need, kept > 0 ? D.GetObj(GO.Parent.SafeGetGeoNum(0)) : nullptr);
}

// The class of an element name, from the class table indexed once by the element name's bytes
// (the table's own lookup answers each name, so its order and deprecation rule hold). An open
// table hashed while the name is scanned: one pass over the name's bytes, no allocation.
class TElementClassTable {
public:
    TElementClassTable()
    {
        for (const TClassXMLType& row : TGeoObjListe::ClassXMLTypeTable()) {
            const std::string_view name(row.xmlName);
            Slot* s = Probe(name, Hash(name.data()).first);
            if (s->name.data() != nullptr)
                continue;   // the first row of an element name wins
            bool deprecated = false;
            s->name = name;
            s->className = TGeoObjListe::Get_ClassName(QString::fromLatin1(row.xmlName), deprecated);
        }
    }
    static constexpr size_t kSlots = 512;   // a power of two, well above the table's rows

    // The slot of an element name: below kSlots, the same for every element of that name.
    [[nodiscard]] size_t Find(const char* element) const
    {
        const auto [hash, length] = Hash(element);
        return static_cast<size_t>(Probe(std::string_view(element, length), hash) - m_slots.data());
    }
    // The class name of a slot; empty for a name the table does not know.
    [[nodiscard]] const QString& ClassName(size_t slot) const
    {
        return m_slots[slot].name.data() != nullptr ? m_slots[slot].className : m_none;
    }

private:
    struct Slot {
        std::string_view name;
        QString className;
    };
    std::array<Slot, kSlots> m_slots;
    QString m_none;

    // FNV-1a and the length of a zero-terminated name.
    static std::pair<std::uint32_t, size_t> Hash(const char* s) noexcept
    {
        std::uint32_t h = 2166136261u;
        size_t n = 0;
        for (; s[n] != '\0'; ++n)
            h = (h ^ static_cast<unsigned char>(s[n])) * 16777619u;
        return {h, n};
    }
    // The slot of name, or the empty slot where it would go.
    const Slot* Probe(std::string_view name, std::uint32_t hash) const noexcept
    {
        for (size_t i = hash & (kSlots - 1);; i = (i + 1) & (kSlots - 1))
            if (m_slots[i].name.data() == nullptr || m_slots[i].name == name)
                return &m_slots[i];
    }
    Slot* Probe(std::string_view name, std::uint32_t hash) noexcept
    {
        return const_cast<Slot*>(std::as_const(*this).Probe(name, hash));
    }
};

const TElementClassTable& ElementClasses()
{
    static const TElementClassTable classes;
    return classes;
}

// The class factories of one read, by element-name slot: each element name is looked up in the
// registry once per file (the registry may change between reads, so nothing is kept).
class TElementFactories {
public:
    using Factory = ClassRegistry<TGeoObj>::Factory;
    // The class name and factory of an element (factory null when the class is not registered).
    Factory Find(const char* element, const QString*& className, size_t& slot)
    {
        const TElementClassTable& table = ElementClasses();
        slot = table.Find(element);
        className = &table.ClassName(slot);
        Entry& e = m_bySlot[slot];
        if (!e.resolved) {
            e.factory = GeoClassRegistry().FindFactory(*className);
            e.resolved = true;
        }
        return e.factory;
    }
    // How many parents the class of the slot needs (null: any number).
    const TParentNeed* ParentNeed(size_t slot)
    {
        Entry& e = m_bySlot[slot];
        if (!e.needResolved) {
            e.need = ParentNeedOf(ElementClasses().ClassName(slot));
            e.needResolved = true;
        }
        return e.need;
    }
    // Whether the factory of the slot makes name labels, asked of the first object it made (a
    // factory always makes the same class).
    bool MakesNameLabels(size_t slot, const TGeoObj& made)
    {
        Entry& e = m_bySlot[slot];
        if (e.nameLabel < 0)
            e.nameLabel = made.IsKindOf("TGName") ? 1 : 0;
        return e.nameLabel == 1;
    }

private:
    struct Entry {
        Factory factory = nullptr;
        bool resolved = false;
        signed char nameLabel = -1;   // not yet known
        bool needResolved = false;
        const TParentNeed* need = nullptr;
    };
    std::vector<Entry> m_bySlot = std::vector<Entry>(TElementClassTable::kSlots);
};

// Creates the object of one element; any failure gives a placeholder of the element instead.
// The new object's member slot is fetched while it reads its element.
// isDamaged tells a placeholder for values that do not parse from one for an unknown element.
// slot receives the element name's slot.
std::unique_ptr<TGeoObj> ReadObject(TGeoObjListe& D, TElementFactories& factories, const pugi::xml_node& el,
                                    size_t& slot, bool& isPlaceholder, bool& isDamaged, bool& isNameLabel)
{
    const QString* className = nullptr;
    const TElementFactories::Factory factory = factories.Find(el.name(), className, slot);
    isPlaceholder = false;
    isDamaged = false;
    try {
        std::unique_ptr<TGeoObj> GO = factory ? factory() : nullptr;
        if (!GO)
            throw EConsistencyError("GeoTypes", __LINE__,
                                    QStringLiteral("Unknown type name ") + *className + QLatin1Char('"'));
        D.PrefetchMemberSlot(GO.get());
        GO->CreateFromDomData(&D, el);
        isNameLabel = factories.MakesNameLabels(slot, *GO);
        return GO;
    } catch (const std::exception& e) {
        isPlaceholder = true;
        isDamaged = dynamic_cast<const EConvertError*>(&e) != nullptr;
        std::unique_ptr<TGeoObj> P = gPlaceholderFactory ? gPlaceholderFactory(&D, el) : nullptr;
        isNameLabel = P && P->IsKindOf("TGName");
        if (DebugLogOn())
            WriteLogLine(QStringLiteral("Unknown type: %1 ;    Name: %2").arg(*className, P ? P->Name() : QString()));
        return P;
    }
}

// Whether an element's parent list leaves its object with fewer parents than its kind needs: it
// names the object itself (a midpoint of itself and a point), or it names one object twice where
// the object keeps it once (a line through the same point twice). Kinds that keep a repeated
// parent (an affine mapping of a repeated point) read it as it stands.
bool LosesParents(const pugi::xml_node& el, const TGeoObj& GO)
{
    const pugi::xml_node parents = el.child("parents");
    if (!parents)
        return false;
    QVarLengthArray<long long, 8> nums;   // a few parents, no allocation per element
    const std::string_view text(parents.child_value());
    for (size_t from = 0; from <= text.size();) {
        const size_t to = std::min(text.find(';', from), text.size());
        long long value = 0;
        bool digits = false;
        bool sign = false;   // such a field is skipped when the list is read
        for (size_t i = from; i < to && value <= std::numeric_limits<int>::max(); ++i) {
            if (text[i] >= '0' && text[i] <= '9') {
                value = value * 10 + (text[i] - '0');
                digits = true;
            }
            sign = sign || text[i] == '-' || text[i] == '+';
        }
        if (digits && !sign)
            nums.push_back(value);
        from = to + 1;
    }
    std::sort(nums.begin(), nums.end());
    if (std::binary_search(nums.begin(), nums.end(), static_cast<long long>(GO.GeoNum())))
        return true;
    return std::adjacent_find(nums.begin(), nums.end()) != nums.end() && GO.Parent.Count() < nums.size();
}

void ReadObjList(TGeoObjListe& D, const pugi::xml_node& objlist, TObjListReadInfo& info)
{
    int elements = 0;
    for (pugi::xml_node el = objlist.first_child(); el; el = el.next_sibling())
        elements += el.type() == pugi::node_element ? 1 : 0;
    D.ReserveObjects(elements);
    TElementFactories factories;
    int maxNum = 0;
    int read = 0;
    for (pugi::xml_node el = objlist.first_child(); el; el = el.next_sibling()) {
        if (el.type() != pugi::node_element)
            continue;
        if (!LongWorkStep(read++, elements))
            break;   // the reader drops the drawing
        bool placeholder = false;
        bool damaged = false;
        bool nameLabel = false;
        size_t slot = 0;
        std::unique_ptr<TGeoObj> GO = ReadObject(D, factories, el, slot, placeholder, damaged, nameLabel);
        // Object numbers identify parents: a number that is not positive or already taken would
        // make the links ambiguous, so such an element is dropped (and counted: the file is then
        // partly invalid), as is one whose parent list cannot give its kind the parents it needs
        // (it names the object itself, a parent twice, objects not read before it, or too few).
        if (!GO || GO->GeoNum() <= 0 || D.GetObj(GO->GeoNum()) != nullptr || LosesParents(el, *GO) ||
            !KeepsEnoughParents(D, *GO, placeholder ? nullptr : factories.ParentNeed(slot))) {
            ++info.dropped;
            continue;
        }
        if (placeholder)
            ++info.placeholders;
        if (damaged)
            ++info.damaged;
        if (nameLabel)
            ++info.nameLabels;
        maxNum = std::max(maxNum, GO->GeoNum());
        D.AppendLoaded(std::move(GO));
        D.LastValidObjIndex = D.Count() - 1;
    }
    for (int i = 0; i < D.Count(); ++i)
        D.Items(i)->RebuildPointers();
    if (LongWorkStopped())
        return;
    // The largest number a file can hold leaves the counter at its top (the store then looks for
    // free numbers).
    D.SetNextGeoNum(maxNum < std::numeric_limits<int>::max() ? maxNum + 1 : maxNum);
    // After the numbering: the conversion creates mappings, which take new numbers.
    if (gOldMappedConverter)
        info.unconverted += gOldMappedConverter(D);

    if (xml::HasAttr(objlist, "ani_source")) {
        TGeoObj* src = D.GetValidObj(xml::AttrInt(objlist, "ani_source", 0));
        // An animation source of another family is ignored (it could not drive the animation).
        if (src != nullptr && src->IsA<TGParentObj>()) {
            HostWindow* host = D.HostWinHandle;
            D.HostWinHandle = nullptr;   // no notification while loading
            D.WriteAnimationSource(static_cast<TGParentObj*>(src));
            D.HostWinHandle = host;
        }
    }
}

} // namespace

void SetPlaceholderFactory(PlaceholderFactory factory) noexcept { gPlaceholderFactory = factory; }
void SetOldMappedConverter(OldMappedConverter converter) noexcept { gOldMappedConverter = converter; }

bool NeedsOldAngleNameUpdate(const TGeoObjListe& D)
{
    return D.CreationProg == QLatin1String("TARVIK Planora") && VersionLower(D.CreationVers, QStringLiteral("3.2.0.10"));
}

void RegisterDrawingXmlTexts() { ResourceStrings::RegisterDefaults(kTexts); }

// ===== version compare =====
bool VersionLower(const QString& a, const QString& b)
{
    if (a.trimmed().isEmpty() || b.trimmed().isEmpty())
        return false;
    const QStringList pa = a.trimmed().split(QLatin1Char('.'));
    const QStringList pb = b.trimmed().split(QLatin1Char('.'));
    for (int i = 0; i < std::max(pa.size(), pb.size()); ++i) {
        const long long x = i < pa.size() ? pa[i].toLongLong() : 0;
        const long long y = i < pb.size() ? pb[i].toLongLong() : 0;
        if (x != y)
            return x < y;
    }
    return false;
}

// ===== writing =====
pugi::xml_node CreateHeaderNode(TGeoObjListe& D, pugi::xml_node root, const QDateTime& now)
{
    const GlobalSettings& set = Settings();
    const QString nowText = now.toString(kDateForm);
    pugi::xml_node header = root.append_child("header");

    if (D.CreationProg.isEmpty())
        D.CreationProg = QStringLiteral("TARVIK Planora");
    if (D.CreationVers.isEmpty())
        D.CreationVers = RunningVersion();
    if (D.CreationDate.isEmpty() && D.CreationVers == RunningVersion())
        D.CreationDate = nowText;
    pugi::xml_node created = header.append_child("created");
    xml::SetAttr(created, "prog_name", D.CreationProg);
    if (!D.CreationVers.isEmpty())
        xml::SetAttr(created, "prog_version", D.CreationVers);
    if (!D.CreationDate.isEmpty())
        xml::SetAttr(created, "date", D.CreationDate);

    // The drawing describes the file it was last written to, as it does the file it was read from.
    D.LastEditProg = set.RunningInViewer ? QStringLiteral("PlanoraX") : QStringLiteral("TARVIK Planora");
    D.LastEditVers = set.RunningInViewer ? set.ViewerVersion : RunningVersion();
    D.LastEditDate = nowText;
    pugi::xml_node edited = header.append_child("edited");
    xml::SetAttr(edited, "prog_name", D.LastEditProg);
    xml::SetAttr(edited, "prog_version", D.LastEditVers);
    xml::SetAttr(edited, "date", D.LastEditDate);

    if (!D.CRText.isEmpty()) {
        pugi::xml_node cr = header.append_child("copyright");
        xml::SetAttrInt(cr, "sign_code", static_cast<std::int32_t>(static_cast<std::uint32_t>(D.CRNr) ^ SignCodeMask));
        QString text;
        for (const QString& line : D.CRText)
            text += line + QStringLiteral("\r\n");
        cr.text().set(text.toUtf8().constData());
    }

    const bool hasLinks = !D.LinkForward.isEmpty() || !D.LinkBack.isEmpty();
    if (!D.CmdString.isEmpty() || hasLinks) {
        pugi::xml_node env = header.append_child("environment");
        if (!D.CmdString.isEmpty())
            AppendTextChild(env, "commands", D.CmdString);
        if (hasLinks) {
            pugi::xml_node links = env.append_child("links");
            if (!D.LinkForward.isEmpty())
                xml::SetAttr(links, "forward", D.LinkForward);
            if (!D.LinkBack.isEmpty())
                xml::SetAttr(links, "back", D.LinkBack);
        }
    }
    return header;
}

pugi::xml_node CreateHeaderNode(TGeoObjListe& Drawing, pugi::xml_node root)
{
    return CreateHeaderNode(Drawing, root, QDateTime::currentDateTime());
}

pugi::xml_node CreateWindowNode(const TGeoObjListe& D, pugi::xml_node root, const TValTabData* ValTabData)
{
    const GlobalSettings& set = Settings();
    pugi::xml_node wd = root.append_child("windowdata");
    pugi::xml_node lw = wd.append_child("log_window");
    xml::SetAttrFloat(lw, "xmin", D.xMin());
    xml::SetAttrFloat(lw, "xmax", D.xMax());
    xml::SetAttrFloat(lw, "ymin", D.yMin());
    xml::SetAttrFloat(lw, "ymax", D.yMax());
    pugi::xml_node sw = wd.append_child("scr_window");
    xml::SetAttrInt(sw, "width", D.WindowRect().Width());
    xml::SetAttrInt(sw, "height", D.WindowRect().Height());
    if ((D.BackgroundColor & 0xFFFFFFu) != clWhite)
        AppendTextChild(wd, "back_col", xml::HexColour(D.BackgroundColor & 0xFFFFFFu));
    if (ValTabData) {
        pugi::xml_node vt = wd.append_child("ValTabData");
        xml::SetAttr(vt, "visible", ValTabData->vis ? QStringLiteral("-1") : QStringLiteral("0"));
        xml::SetAttr(vt, "xmin", ValTabData->xmin);
        xml::SetAttr(vt, "xmax", ValTabData->xmax);
        xml::SetAttr(vt, "dx", ValTabData->dx);
        xml::SetAttr(vt, "marked", ValTabData->marked);
        xml::SetAttrInt(vt, "left", ValTabData->rect.Left);
        xml::SetAttrInt(vt, "top", ValTabData->rect.Top);
        xml::SetAttrInt(vt, "right", ValTabData->rect.Right);
        xml::SetAttrInt(vt, "bottom", ValTabData->rect.Bottom);
    }
    pugi::xml_node sf = wd.append_child("startfont");
    xml::SetAttr(sf, "fontname", D.StartFont.Name);
    xml::SetAttrInt(sf, "fontsize", D.StartFont.Size);
    if (D.StartFont.Charset != 1)
        xml::SetAttrInt(sf, "fontcharset", D.StartFont.Charset);
    const std::pair<unsigned, const char*> styles[] = {
        {fsBold, "attr_bold"}, {fsItalic, "attr_italic"}, {fsUnderline, "attr_underline"}, {fsStrikeOut, "attr_strikeout"}};
    for (const auto& [bit, name] : styles)
        if (D.StartFont.Style & bit)
            xml::SetAttr(sf, name, QStringLiteral("true"));

    pugi::xml_node op;
    auto options = [&]() {
        if (!op)
            op = wd.append_child("options");
        return op;
    };
    if (set.LengthDecimals != 3)
        xml::SetAttrInt(options(), "LengthDecimals", set.LengthDecimals);
    if (set.AreaDecimals != 2)
        xml::SetAttrInt(options(), "AreaDecimals", set.AreaDecimals);
    if (set.AngleDecimals != 0)
        xml::SetAttrInt(options(), "AngleDecimals", set.AngleDecimals);
    if (D.LengthUnit != set.DefLengthUnit)
        xml::SetAttr(options(), "LengthUnit", D.LengthUnit);
    if (D.AreaUnit != set.DefAreaUnit)
        xml::SetAttr(options(), "AreaUnit", D.AreaUnit);
    if (D.AngleUnit != set.DefAngleUnit)
        xml::SetAttr(options(), "AngleUnit", D.AngleUnit);
    if (!set.OrientedAngles)
        xml::SetAttr(options(), "SignedAngles", QStringLiteral("false"));
    if (D.NewLocLineStatus() != set.DefLocLineStatus)
        xml::SetAttrInt(options(), "DefLocLineStatus", D.NewLocLineStatus());
    return wd;
}

pugi::xml_node CreateObjListNode(TGeoObjListe& D, pugi::xml_node root, bool Check4JExp,
                                 std::vector<pugi::xml_node>* keptElements)
{
    D.SortObjects();
    pugi::xml_node list = root.append_child("objlist");
    if (const TGParentObj* src = D.AnimationSource())
        xml::SetAttrInt(list, "ani_source", src->GeoNum());
    D.ResetAllMarks();
    if (Check4JExp)
        for (int i = 0; i <= D.LastValidObjIndex; ++i) {
            TGeoObj* GO = D.Items(i);
            if (GO->DataValid() && !TGeoObjListe::SupportsAppletExport(GO->ClassName()))
                GO->WriteIsMarked(true);
        }
    for (int i = 0; i <= D.LastValidObjIndex && i < D.Count(); ++i) {
        const TGeoObj* GO = D.Items(i);
        if (GO->IsMarked())
            continue;
        const pugi::xml_node written = GO->CreateObjNode(list);
        if (keptElements && written && GO->IsKindOf("TGUnknown"))
            keptElements->push_back(written);
    }
    if (Check4JExp)
        D.ResetAllMarks();
    return list;
}

// ===== reading =====
std::unique_ptr<TGeoObjListe> CreateFromGeoDomData(const pugi::xml_node& DOMTree, const TGeoObjListe* old,
                                                   std::unique_ptr<TValTabData>& ValTabData, TObjListReadInfo* info)
{
    TObjListReadInfo localInfo;
    TObjListReadInfo& readInfo = info ? *info : localInfo;
    auto D = std::make_unique<TGeoObjListe>(old ? old->HostWinHandle : nullptr, old ? old->ActCanvas() : nullptr,
                                            old ? old->WindowRect() : TRect());
    if (old && old->e1x() > 0 && old->e2y() < 0)
        D->InitScale(old->e1x(), -old->e2y(), old->WindowOrigin(), old->WindowRect());
    D->WriteIsLoading(true);
    D->BeginTermsOfRead();
    D->IsBlinkOn = false;
    D->WriteOutputStatus(TOutputStatus::outScreen);
    D->GroupList = GroupListReplacing(old, *D);
    D->CreationProg.clear();
    D->CreationVers.clear();
    D->CreationDate.clear();
    D->LastEditProg.clear();
    D->LastEditVers.clear();
    D->LastEditDate.clear();

    if (const pugi::xml_node header = DOMTree.child("header"))
        ReadHeader(*D, header);
    const pugi::xml_node wd = DOMTree.child("windowdata");
    if (wd)
        ReadWindowData(*D, wd, ValTabData);
    if (old)
        D->WriteIsDoubleBuffered(old->IsDoubleBuffered());
    D->OldAngleTermCount = 0;
    if (wd)
        if (const pugi::xml_node objlist = DOMTree.child("objlist"))
            ReadObjList(*D, objlist, readInfo);
    if (const pugi::xml_node gl = DOMTree.child("grouplist"))
        readInfo.groups = static_cast<TGeoGroupList*>(D->GroupList.get())->LoadGroupsFromXML(*D, gl);
    D->AnimationRunning = false;
    D->WriteOutputStatus(TOutputStatus::outScreen);
    return D;
}

int AfterLoading(TGeoObjListe& D, bool FromXML)
{
    return AfterLoading(D, FromXML, true);
}

int AfterLoading(TGeoObjListe& D, bool FromXML, bool mayHaveNameLabels)
{
    // What is lost is counted by the objects read that are gone at the end: the measurements that
    // graphs insert meanwhile are no objects of the file.
    const std::vector<TGeoObj*> asRead = ObjectsNow(D);
    const auto lostOfRead = [&] {
        return int(std::count_if(asRead.begin(), asRead.end(), [&](const TGeoObj* o) { return !D.IsMember(o); }));
    };
    bool damaged = false;
    const TermWorkScope reading(&D.Terms());   // the first update, with all that reading evaluates
    // Only name labels are moved to the front of a child list or mark their owner.
    for (int i = 0; mayHaveNameLabels && i < D.Count(); ++i) {
        TGeoObj* GO = D.Items(i);
        GO->Children.BringNameObjToListStart();
        if (!GO->ShowNameInNameObj() && GO->Children.Count() > 0 && GO->Children[0] &&
            GO->Children[0]->IsKindOf("TGName"))
            GO->WriteShowNameInNameObj(true);
    }
    for (int i = D.Count() - 1; i >= 0; --i) {
        if (i >= D.Count())
            continue;
        TGeoObj* GO = D.Items(i);
        if (!GO->ParentsOkay()) {
            GO->WriteDataValid(false);
            D.FreeObject(GO);
            damaged = true;
        }
    }
    // Compiling a term may insert the measurement its d( ) or w( ) names, and the parents it then
    // registers sort the list: the objects as read are walked, each once.
    const std::vector<TGeoObj*> read = ObjectsNow(D);
    for (std::size_t i = 0; i < read.size(); ++i) {
        if (!LongWorkStep(static_cast<long long>(i), static_cast<long long>(read.size())))
            return lostOfRead();   // stopped: the reader drops the drawing
        TGeoObj* GO = read[i];
        if (!D.IsMember(GO))
            continue;
        try {
            GO->AfterLoading(FromXML);
        } catch (const std::exception&) {
            GO->WriteDataValid(false);
            damaged = true;
        }
    }
    D.WriteIsLoading(false);
    // The objects recomputed as the file holds them: part of reading, not an update.
    const TGeoObjListe::RefreshScope refresh(D);
    for (int i = 0; i < D.Count(); ++i) {
        if (!LongWorkStep(i, D.Count()))
            return lostOfRead();
        TGeoObj* GO = D.Items(i);
        try {
            D.UpdateWithinBudget(GO);
        } catch (const std::exception&) {
            GO->WriteDataValid(false);
            D.FreeObject(GO);
            damaged = true;
            i = -1;   // freeing can take dependants with it: start again from the front
        }
    }
    if (D.GroupList)
        D.GroupList->UpdateConditions();   // groups shown by a condition, as the values now are
    // The angle class converts its old label data itself when NeedsOldAngleNameUpdate holds.
    const int lost = lostOfRead();
    D.EndTermsOfRead();   // what refused terms inserted goes with them
    // Objects that the first update's work budget cut are partly invalid too: told once, here.
    const QString cut = WorkCutNotice(D.Terms().TakeCutObjectNames(), TWorkCutPlace::AfterReading);
    if (damaged && lost > 0) {
        const int read = int(asRead.size());
        QString text = Format(ResStr(ST_PARTLY_INVALID_DATA), {QString::number(read - lost), QString::number(read)});
        Ui().ShowWarning(cut.isEmpty() ? text : text + QStringLiteral("\r\n\n") + cut);
    } else if (!cut.isEmpty()) {
        Ui().ShowWarning(cut);
    }
    return lost;
}

} // namespace planora
