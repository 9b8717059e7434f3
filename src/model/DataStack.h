#pragma once
// The byte-record stack in which every drawing object saves and restores its state. Each item owns
// a copy of the bytes pushed. The typed push and pop check the item size: popping into a place of
// another size than was pushed is a programming error and throws without touching the stack.
#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <vector>

namespace planora {

class TDataStack {
public:
    // Pushes a copy of the vSize bytes at vp (vp may be null only when vSize is 0).
    void push(const void* vp, std::size_t vSize);
    // Pops the top item into vp (when vp is given), which must hold exactly vSize bytes; nothing
    // on an empty stack. Throws EConsistencyError (stack unchanged) when the sizes differ.
    void pop(void* vp, std::size_t vSize);
    // Drops the top item; nothing on an empty stack.
    void drop();

    // The typed forms are inline with the size known, as saving states around simulated drags
    // pushes and pops a handful of numbers per object and step.
    template <class T>
    void push(const T& value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        const std::size_t at = m_used;
        m_starts.push_back(at);
        Reserve(at + sizeof(T));
        std::memcpy(m_bytes.data() + at, &value, sizeof(T));
        m_used = at + sizeof(T);
    }
    template <class T>
    void pop(T& value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        if (m_starts.empty())
            return;
        const std::size_t start = m_starts.back();
        if (m_used - start != sizeof(T))
            SizeMismatch();
        std::memcpy(&value, m_bytes.data() + start, sizeof(T));
        m_used = start;
        m_starts.pop_back();
    }

    // The characters as one item (only when s is not empty), then the length as a 4-byte item.
    void pushStr(const QString& s);
    // Pops the length, then (when above 0) the characters. On an empty stack s is left alone.
    void popStr(QString& s);

    [[nodiscard]] bool is_empty() const noexcept { return m_starts.empty(); }
    [[nodiscard]] int Count() const noexcept { return static_cast<int>(m_starts.size()); }
    // Size in bytes of the top item; -1 on an empty stack.
    [[nodiscard]] int TopSize() const noexcept;
    void Clear() noexcept
    {
        m_bytes.clear();
        m_used = 0;
        m_starts.clear();
    }

private:
    [[noreturn]] static void SizeMismatch();
    // Grows the buffer (geometrically) so that it holds at least n bytes; bytes past m_used are
    // never read, so they are not cleared on every push.
    void Reserve(std::size_t n)
    {
        if (n > m_bytes.size())
            m_bytes.resize(std::max<std::size_t>({n, 2 * m_bytes.size(), 64}));
    }

    // All items in one buffer, each starting at its entry of m_starts: saving a state around a
    // simulated drag then costs no allocation per value.
    std::vector<std::byte> m_bytes;
    std::size_t m_used = 0;   // bytes in use at the front of m_bytes
    std::vector<std::size_t> m_starts;
};

} // namespace planora

#include <QMap>

namespace planora {

class TGeoObj;

// The next free numeric suffix per name prefix, used while a drawing loads so that the name search
// stays linear. Prefixes compare without regard to case ("P" and "p" share one counter).
class TNameNumList {
public:
    [[nodiscard]] int GetNextFreeSuffixOf(const QString& nam) const;
    void SetNextFreeSuffixOf(const QString& nam, int num);

private:
    QMap<QString, int> m_list;
};

// A snapshot of a point's position, last move and status bits.
struct TPointParams {
    double ppX = 0.0;
    double ppY = 0.0;
    double ppLast_dx = 0.0;
    double ppLast_dy = 0.0;
    int ppFStatus = 0;
    // Copies the object's X, Y and status bits.
    void LoadPosFrom(const TGeoObj& Pt);
};
using TPPInitDataList = std::vector<TPointParams>;

} // namespace planora
