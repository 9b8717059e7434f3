#include "model/DataStack.h"

#include "platform/Errors.h"

#include <cstdint>

namespace planora {

void TDataStack::push(const void* vp, std::size_t vSize)
{
    std::vector<std::byte> item(vSize);
    if (vSize > 0)
        std::memcpy(item.data(), vp, vSize);
    m_items.push_back(std::move(item));
}

void TDataStack::pop(void* vp, std::size_t vSize)
{
    if (m_items.empty())
        return;
    const std::vector<std::byte>& top = m_items.back();
    if (vp != nullptr) {
        GEO_ASSERT(top.size() == vSize, "DataStack", "Stack item size does not match the target!");
        if (vSize > 0)
            std::memcpy(vp, top.data(), vSize);
    }
    m_items.pop_back();
}

void TDataStack::drop()
{
    if (!m_items.empty())
        m_items.pop_back();
}

int TDataStack::TopSize() const noexcept
{
    return m_items.empty() ? -1 : static_cast<int>(m_items.back().size());
}

void TDataStack::pushStr(const QString& s)
{
    if (!s.isEmpty())
        push(s.constData(), static_cast<std::size_t>(s.size()) * sizeof(QChar));
    const std::int32_t len = static_cast<std::int32_t>(s.size());
    push(len);
}

void TDataStack::popStr(QString& s)
{
    if (m_items.empty())
        return;
    std::int32_t len = 0;
    pop(len);
    if (len <= 0) {
        s.clear();
        return;
    }
    QString text(len, QChar());
    pop(text.data(), static_cast<std::size_t>(len) * sizeof(QChar));
    s = text;
}

} // namespace planora

#include "model/GeoObj.h"

namespace planora {

int TNameNumList::GetNextFreeSuffixOf(const QString& nam) const
{
    return m_list.value(nam.toCaseFolded(), 1);
}

void TNameNumList::SetNextFreeSuffixOf(const QString& nam, int num)
{
    m_list.insert(nam.toCaseFolded(), num);
}

void TPointParams::LoadPosFrom(const TGeoObj& Pt)
{
    ppX = Pt.X;
    ppY = Pt.Y;
    ppFStatus = Pt.Status();
}

} // namespace planora
