/*
 * Answers the term engine's lookups and reads by combining the drawing's virtual calls, and keeps
 * two kinds of bookkeeping that scope objects open and close. Hidden measurements share one list:
 * each open scope remembers the list's length at its start, so closing it touches only what came
 * later. Work scopes share one budget, which ChargeWork draws on while a scope is open.
 */
#include "math/TermDrawing.h"

#include <algorithm>
#include <limits>

namespace planora {

TGeoObj* TermDrawing::FindNamedObj(const QString& name, std::optional<TermObjKind> kind) const
{
    return FindNamedObjWhere(name, [&](const TGeoObj* o) { return !kind || IsKind(o, *kind); });
}

TGeoObj* TermDrawing::FindNamedObjWhere(const QString& name, const std::function<bool(const TGeoObj*)>& fits) const
{
    for (int i = LastValidObjIndex(); i >= 0; --i) {
        TGeoObj* o = ObjAt(i);
        // The test runs before the name is read, so objects that do not fit cost no string.
        if (o != nullptr && fits(o) && ReadName(o) == name)
            return o;
    }
    return nullptr;
}

bool TermDrawing::ReadObjectValue(int num, std::uint32_t kinds, bool needsValid, TermValueSel sel, double& v) const
{
    const TGeoObj* o = GetValidObj(num);
    if (o == nullptr || (needsValid && !ReadDataValid(o)))
        return false;
    if (kinds != 0) {
        // Bit k stands for the enumerator with value k, as TermKindBit sets it: a mask of 10 (bits
        // 1 and 3) asks for Point, then Circle, and one match is enough.
        bool fits = false;
        for (unsigned k = 0; k < 32 && !fits; ++k)
            if ((kinds >> k) & 1u)
                fits = IsKind(o, static_cast<TermObjKind>(k));
        if (!fits)
            return false;
    }
    v = GetValue(o, sel);
    return true;
}

double TermDrawing::ValidObjectValue(int num, std::uint32_t kinds, TermValueSel sel) const
{
    double v = 0.0;
    return ReadObjectValue(num, kinds, true, sel, v) ? v : std::numeric_limits<double>::quiet_NaN();
}

void TermDrawing::NoteInsertedHidden(int num)
{
    if (m_hiddenScopes > 0 && num > 0)
        m_insertedHidden.push_back(num);
}

std::size_t TermDrawing::OpenHiddenRecord() noexcept
{
    ++m_hiddenScopes;
    return m_insertedHidden.size();
}

void TermDrawing::CloseHiddenRecord(std::size_t start, bool keep)
{
    if (m_hiddenScopes == 0)
        return;
    // A start beyond the end would make the resize below lengthen the list with zeros.
    start = std::min(start, m_insertedHidden.size());
    if (!keep) {
        // Last first: an angle width goes before the angle it hangs on.
        for (std::size_t i = m_insertedHidden.size(); i > start; --i)
            (void)RemoveUnusedHidden(m_insertedHidden[i - 1]);
        m_insertedHidden.resize(start);
    }
    if (--m_hiddenScopes == 0)
        m_insertedHidden.clear();
}

HiddenMeasurementScope::HiddenMeasurementScope(TermDrawing* drawing) noexcept : m_drawing(drawing)
{
    if (m_drawing != nullptr)
        m_start = m_drawing->OpenHiddenRecord();
}

HiddenMeasurementScope::~HiddenMeasurementScope()
{
    if (m_drawing == nullptr)
        return;
    // An exception leaving a destructor would terminate the program.
    try {
        m_drawing->CloseHiddenRecord(m_start, m_kept);
    } catch (...) {   // a measurement that cannot be removed stays, as an unused one
    }
}

QString TermDrawing::StandInName(int num)
{
    // A name no object of a run is spelled with: the step's text spells nothing else.
    return QStringLiteral("_M%1_").arg(num);
}

int TermDrawing::StandInObject(QStringView name) const
{
    for (const int num : m_standIns)
        if (name == StandInName(num))
            return num;
    return 0;
}

bool TermDrawing::OverBudget(std::int64_t /*units*/) noexcept
{
    // Refused units are not added to spent; the raised count is what tells ~TermWorkScope of the
    // refusal.
    ++m_work.refused;
    return false;
}

QStringList TermDrawing::TakeCutObjectNames()
{
    QStringList names;
    for (const int num : m_work.cut)
        if (const TGeoObj* o = GetValidObj(num); o != nullptr)
            if (const QString name = ReadName(o); !name.isEmpty())
                names << name;
    m_work.cut.clear();
    return names;
}

TermWorkScope::TermWorkScope(TermDrawing* drawing, const TGeoObj* owner, TermWorkKind kind) noexcept
    : m_drawing(drawing), m_owner(owner), m_kind(kind)
{
    if (m_drawing == nullptr)
        return;
    TermWorkBudget& w = m_drawing->m_work;
    if (w.open++ == 0) {
        // If an update spent 400 units, the first outermost paint goes on from 400 and the next
        // starts at 0.
        if (kind == TermWorkKind::Update || !w.unpainted)
            w.spent = 0;
        w.unpainted = false;
    }
    m_refusedBefore = w.refused;
}

TermWorkScope::~TermWorkScope()
{
    if (m_drawing == nullptr)
        return;
    TermWorkBudget& w = m_drawing->m_work;
    if (--w.open == 0 && m_kind == TermWorkKind::Update)
        w.unpainted = true;
    // The count only grows, so a difference means a refusal during this scope's life, including
    // inside nested scopes; the outer owner is then noted as well.
    if (m_owner != nullptr && w.refused != m_refusedBefore) {
        try {
            w.cut.insert(m_drawing->ObjNum(m_owner));
        } catch (...) {   // a record that cannot grow loses a name, never the update
        }
    }
}

} // namespace planora
