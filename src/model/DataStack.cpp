/*
 * Stores values as raw bytes end to end, with a list of start offsets marking the items. Pushing
 * appends at the fill mark and popping moves it back, so values come off in reverse order of
 * saving. Small helpers for name counters and point snapshots follow.
 */
#include "model/DataStack.h"

#include "platform/Errors.h"

#include <cstdint>

namespace planora {

void TDataStack::SizeMismatch()
{
    throw EConsistencyError("DataStack", __LINE__, QStringLiteral("Stack item size does not match the target!"));
}

void TDataStack::push(const void* vp, std::size_t vSize)
{
    // An empty item still gets a start, so TopSize gives 0 for it, not -1.
    m_starts.push_back(m_used);
    if (vSize > 0) {
        Reserve(m_used + vSize);
        std::memcpy(m_bytes.data() + m_used, vp, vSize);
        m_used += vSize;
    }
}

void TDataStack::pop(void* vp, std::size_t vSize)
{
    if (m_starts.empty())
        return;
    const std::size_t start = m_starts.back();
    if (vp != nullptr) {
        if (m_used - start != vSize)
            SizeMismatch();
        if (vSize > 0)
            std::memcpy(vp, m_bytes.data() + start, vSize);
    }
    m_used = start;
    m_starts.pop_back();
}

void TDataStack::drop()
{
    if (!m_starts.empty()) {
        m_used = m_starts.back();
        m_starts.pop_back();
    }
}

int TDataStack::TopSize() const noexcept
{
    return m_starts.empty() ? -1 : static_cast<int>(m_used - m_starts.back());
}

// "abc" becomes a 6-byte item below a 4-byte item holding 3; an empty string adds just the length.
void TDataStack::pushStr(const QString& s)
{
    if (!s.isEmpty())
        push(s.constData(), static_cast<std::size_t>(s.size()) * sizeof(QChar));
    const std::int32_t len = static_cast<std::int32_t>(s.size());
    push(len);
}

void TDataStack::popStr(QString& s)
{
    if (m_starts.empty())
        return;
    std::int32_t len = 0;
    pop(len);
    if (len <= 0) {
        s.clear();
        return;
    }
    // Filled separately so that s keeps its old text if the size check throws.
    QString text(len, QChar());
    pop(text.data(), static_cast<std::size_t>(len) * sizeof(QChar));
    s = text;
}

} // namespace planora

#include "model/GeoObj.h"

namespace planora {

int TNameNumList::GetNextFreeSuffixOf(const QString& nam) const
{
    // A prefix without an entry starts at 1.
    return m_list.value(nam.toCaseFolded(), 1);
}

void TNameNumList::SetNextFreeSuffixOf(const QString& nam, int num)
{
    m_list.insert(nam.toCaseFolded(), num);
}

// ppLast_dx and ppLast_dy keep their earlier values.
void TPointParams::LoadPosFrom(const TGeoObj& Pt)
{
    ppX = Pt.X;
    ppY = Pt.Y;
    ppFStatus = Pt.Status();
}

} // namespace planora
