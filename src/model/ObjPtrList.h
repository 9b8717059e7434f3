#pragma once
// TObjPtrList: the list in which every drawing object keeps its parents and its children, and in
// which the command engine collects its inputs. It never owns the objects. Between reading a file
// and resolution an item may be an unresolved object number instead of an object; Items() answers
// null for such an item and SafeGetGeoNum() gives its number.
#include "platform/WorkTally.h"

#include <QString>
#include <QStringList>
#include <QVarLengthArray>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace planora {

class TGeoObj;
class TGeoObjListe;
class TLegacyReader;
class TValueReader;

class TObjPtrList {
public:
    explicit TObjPtrList(bool iDuplicatesAllowed = false) : DuplicatesAllowed(iDuplicatesAllowed) {}
    TObjPtrList(const TObjPtrList& other);
    TObjPtrList& operator=(const TObjPtrList& other);
    TObjPtrList(TObjPtrList&& other) noexcept;
    TObjPtrList& operator=(TObjPtrList&& other) noexcept;
    ~TObjPtrList();

    // The work tally that this list's searches and shifts count into (null: none). It belongs to
    // where the list lives, not to what it holds: copies and moves leave it behind, an assignment
    // keeps the target's. The list never looks at an item to find a tally, so that asking it about
    // a freed object compares pointers and nothing more.
    void CountWorkIn(TWorkTally* tally) noexcept { m_tally = tally; }

    [[nodiscard]] int Count() const noexcept { return static_cast<int>(m_items.size()); }
    [[nodiscard]] bool IsEmpty() const noexcept { return m_items.empty(); }
    // The object at index; null for an unresolved number. An index outside the list throws
    // EConsistencyError (a class reading a parent that a damaged file or macro did not give it).
    [[nodiscard]] TGeoObj* Items(int index) const
    {
        if (static_cast<unsigned>(index) >= static_cast<unsigned>(m_items.size())) [[unlikely]]
            ThrowIndexOutOfRange(index);
        return m_items[index].Obj();
    }
    [[nodiscard]] TGeoObj* operator[](int index) const { return Items(index); }
    [[nodiscard]] TGeoObj* First() const { return m_items.empty() ? nullptr : m_items.front().Obj(); }
    [[nodiscard]] TGeoObj* Last() const { return m_items.empty() ? nullptr : m_items.back().Obj(); }
    [[nodiscard]] bool IsNumber(int index) const { return m_items[index].Obj() == nullptr; }

    // Appends and returns the new index; -1 without change for a present item when duplicates
    // are not allowed. A null item is refused (-1).
    int Add(TGeoObj* item);
    // Appends without the duplicate check, for a caller that knows the item is not in the list
    // (the reader linking a parent to a child it has just resolved): constant time, where Add
    // searches the list. A null item is refused.
    void AppendNew(TGeoObj* item)
    {
        if (item != nullptr)
            AppendEntry(Entry::Of(item));
    }
    // Inserts at index (clamped to 0..Count); nothing for a present item without duplicates.
    void Insert(int index, TGeoObj* item);
    // Appends an unresolved object number (same duplicate rule among numbers).
    int AddNum(int num);
    void Delete(int index);
    // Replaces the item at index by an object.
    void Put(int index, TGeoObj* item);
    // Moves the item at from to position to (as Delete then Insert without the duplicate rule).
    void Move(int from, int to);
    [[nodiscard]] int IndexOf(const TGeoObj* item) const noexcept;
    [[nodiscard]] bool Contains(const TGeoObj* item) const noexcept { return IndexOf(item) >= 0; }
    // Removes every occurrence; returns how many there were.
    int RemoveAll(const TGeoObj* item);
    // Removes, in one pass, every object for which gone(object) holds (unresolved numbers stay);
    // returns how many went.
    template <class Pred>
    int RemoveIf(Pred&& gone)
    {
        const auto removed = m_items.removeIf([&gone](const Entry& e) {
            const TGeoObj* obj = e.Obj();
            return obj != nullptr && gone(obj);
        });
        if (removed > 0)
            DropIndex();   // a sweep that takes nothing out keeps the places
        return static_cast<int>(removed);
    }
    void Clear() noexcept
    {
        m_items.clear();
        DropIndex();
    }

    // Add, then starts the object's blinking unless it blinks already.
    void AddBlinking(TGeoObj* GO, bool OBE);

    // Copies the items into the backup; RestoreState re-adds them through Add.
    void SaveState();
    void RestoreState();

    // Object number of the item at index (an unresolved number as it stands).
    [[nodiscard]] int SafeGetGeoNum(int index) const;
    // "12;7;30"; empty for an empty list.
    [[nodiscard]] QString GetGeoNumString() const;
    // Appends the numbers of a ";"-separated text as unresolved items. Characters other than
    // digits, signs and ";" are dropped; a field that is empty, signed or too large is invalid: it
    // is skipped and a line naming it is added to log (when given). Returns the number of fields
    // skipped.
    int SetGeoNumString(const QString& NumStr, QStringList* log = nullptr);
    // The same for the UTF-8 text of a file element, in which tabs and line breaks do not count.
    // The form this program writes (digits and ";") is read straight from the bytes; any other
    // text goes through SetGeoNumString, so both give the same items and the same log.
    int SetGeoNumText(std::string_view utf8, QStringList* log = nullptr);
    // Readers of the legacy generations; the numbers stay unresolved and a repeated one is dropped.
    // Oldest format: tag 50, a count, two ignored words, then per entry tag 152 and the number; a
    // wrong tag throws EStreamError with its German text. Second generation: a list of integers.
    void Load(TLegacyReader& S);
    void Load32(TValueReader& R);
    // Turns numbers into objects of the drawing, from the last item to the first; numbers without
    // object are dropped, references to members stay. resolved (when given) is called with every
    // object that a number became, so that the caller knows which links are new.
    void ResolveGeoNums(const TGeoObjListe& GOList, const std::function<void(TGeoObj*)>& resolved = {});

    // Reorderings used by the drag list.
    void BringFreePointsToListStart();
    void BringNameObjToListStart();
    void BringSetsquareToListStart();
    // Puts every object behind all of its parents that the list holds: an object whose parents
    // all stand before it keeps its place, any other goes right behind the last of them (so a
    // sorted list stays as it is). Linear in the items and their parent links. A parent cycle
    // (only a damaged file can make one) ends the sort: the result is false and cycle (when
    // given) gets the objects of the cycle; the list then holds all of its items, those of the
    // cycle and their dependants last.
    bool SortByDependencies(std::vector<TGeoObj*>* cycle = nullptr);

    bool DuplicatesAllowed = false;
    int ExpectedType = 0;
    int ExpectedCount = 0;
    int IL_Line = 0;
    int IL_Row = 0;

private:
    [[noreturn]] void ThrowIndexOutOfRange(int index) const;
    void Tally(std::int64_t TWorkTally::*count, std::int64_t n) const noexcept { CountWork(m_tally, count, n); }
    // One word per item: an object pointer, or an unresolved number tagged by the lowest bit
    // (objects are aligned, so a pointer never has it set).
    class Entry {
    public:
        Entry() noexcept = default;
        static Entry Of(TGeoObj* obj) noexcept { return Entry(reinterpret_cast<std::uintptr_t>(obj)); }
        static Entry OfNum(int num) noexcept
        {
            return Entry((static_cast<std::uintptr_t>(static_cast<std::uint32_t>(num)) << 32) | 1u);
        }
        [[nodiscard]] TGeoObj* Obj() const noexcept
        {
            return (m_bits & 1u) != 0 ? nullptr : reinterpret_cast<TGeoObj*>(m_bits);
        }
        [[nodiscard]] int Num() const noexcept { return static_cast<int>(static_cast<std::uint32_t>(m_bits >> 32)); }
        [[nodiscard]] bool IsNum(int num) const noexcept { return m_bits == OfNum(num).m_bits; }

    private:
        explicit Entry(std::uintptr_t bits) noexcept : m_bits(bits) {}
        std::uintptr_t m_bits = 0;
    };
    static_assert(sizeof(std::uintptr_t) == 8, "an item keeps a pointer or a 32-bit number in one word");
    // Parents and children are mostly one to three objects: those stay inside the list.
    QVarLengthArray<Entry, 3> m_items;
    // What only some lists need, in one block so that the many small lists stay small: the
    // backup of SaveState and, for a long list, the first place of each object, so that Add and
    // IndexOf do not search it item by item (one object with thousands of children, a drag list).
    // Appending keeps the places valid; any other change drops them until the next search.
    struct Extra {
        std::vector<Entry> backup;
        bool hasBackup = false;
        bool indexed = false;
        std::unordered_map<const TGeoObj*, int> firstPlace;
    };
    mutable std::unique_ptr<Extra> m_extra;
    TWorkTally* m_tally = nullptr;
    static constexpr qsizetype kIndexFrom = 32;   // shorter lists are searched in place

    // The first place of every object, built when missing. May throw std::bad_alloc.
    [[nodiscard]] const std::unordered_map<const TGeoObj*, int>& Places() const;
    void AppendEntry(Entry e)
    {
        m_items.append(e);
        if (m_extra && m_extra->indexed)
            if (const TGeoObj* obj = e.Obj())
                m_extra->firstPlace.try_emplace(obj, static_cast<int>(m_items.size() - 1));
    }
    void DropIndex() const noexcept
    {
        if (m_extra && m_extra->indexed) {
            m_extra->indexed = false;
            m_extra->firstPlace = {};
        }
    }

    [[nodiscard]] int IndexOfNum(int num) const noexcept;
    // Appends the numbers of one text or record as AddNum would, one by one, but finds repeats
    // through a set once there are many: a list of many numbers is read in linear time.
    class NumberAppender;
    [[nodiscard]] bool FindParentCycle(int from, std::vector<TGeoObj*>& cycle) const;
};

// True when {p, q} and {r, s} are the same pair of references, in either order.
[[nodiscard]] inline bool IsSameUnorderedPair(const void* p, const void* q, const void* r, const void* s)
{
    return (p == r && q == s) || (p == s && q == r);
}
// False for fewer than two items; else whether the first two are both points, both lines, both
// polygons or both distance measures (descendants included).
[[nodiscard]] bool FirstTwoOfSameKind(const TObjPtrList& list);

} // namespace planora
