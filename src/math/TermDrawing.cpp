#include "math/TermDrawing.h"

#include <limits>

namespace planora {

TGeoObj* TermDrawing::FindNamedObj(const QString& name, std::optional<TermObjKind> kind) const
{
    for (int i = LastValidObjIndex(); i >= 0; --i) {
        TGeoObj* o = ObjAt(i);
        if (o != nullptr && (!kind || IsKind(o, *kind)) && ReadName(o) == name)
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

bool TermDrawing::OverBudget(std::int64_t /*units*/) noexcept
{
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
    if (m_owner != nullptr && w.refused != m_refusedBefore) {
        try {
            w.cut.insert(m_drawing->ObjNum(m_owner));
        } catch (...) {   // a record that cannot grow loses a name, never the update
        }
    }
}

} // namespace planora
