#include "model/ObjPtrList.h"
#include "platform/Errors.h"

#include "model/GeoObj.h"
#include "model/GeoObjListe.h"
#include "platform/LegacyStream.h"
#include "platform/DebugLog.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace planora {

void TObjPtrList::ThrowIndexOutOfRange(int index) const
{
    throw EConsistencyError("ObjPtrList", __LINE__,
                            QStringLiteral("list index %1 out of range (count %2)").arg(index).arg(Count()));
}

static_assert(alignof(TGeoObj) >= 2, "the lowest bit of an object pointer marks a number");

TObjPtrList::TObjPtrList(const TObjPtrList& other)
    : DuplicatesAllowed(other.DuplicatesAllowed), ExpectedType(other.ExpectedType),
      ExpectedCount(other.ExpectedCount), IL_Line(other.IL_Line), IL_Row(other.IL_Row), m_items(other.m_items)
{
    if (other.m_extra && other.m_extra->hasBackup) {
        m_extra = std::make_unique<Extra>();
        m_extra->backup = other.m_extra->backup;
        m_extra->hasBackup = true;
    }
}

TObjPtrList& TObjPtrList::operator=(const TObjPtrList& other)
{
    if (this != &other) {
        TObjPtrList copy(other);
        *this = std::move(copy);
    }
    return *this;
}

namespace {
// The values seen so far, searched in place while they are few and through a hash set beyond
// that, so that filling or resolving one long list stays linear.
template <class T>
class TSeenSet {
public:
    // True when v was not seen before (it is now).
    bool Insert(T v)
    {
        if (!m_few.empty() || m_set.empty()) {
            if (std::find(m_few.cbegin(), m_few.cend(), v) != m_few.cend())
                return false;
            m_few.append(v);
            if (m_few.size() > kInPlace) {
                m_set.insert(m_few.cbegin(), m_few.cend());
                m_few.clear();
            }
            return true;
        }
        return m_set.insert(v).second;
    }

private:
    static constexpr qsizetype kInPlace = 16;
    QVarLengthArray<T, kInPlace + 1> m_few;
    std::unordered_set<T> m_set;
};
} // namespace

class TObjPtrList::NumberAppender {
public:
    explicit NumberAppender(TObjPtrList& list) : m_list(list)
    {
        for (const Entry& e : list.m_items)
            if (e.Obj() == nullptr)
                m_seen.Insert(e.Num());
    }
    void Add(int num)
    {
        if (m_seen.Insert(num) || m_list.DuplicatesAllowed)
            m_list.AppendEntry(Entry::OfNum(num));
    }

private:
    TObjPtrList& m_list;
    TSeenSet<int> m_seen;
};

TObjPtrList& TObjPtrList::operator=(TObjPtrList&& other) noexcept
{
    if (this == &other)
        return *this;
    DuplicatesAllowed = other.DuplicatesAllowed;
    ExpectedType = other.ExpectedType;
    ExpectedCount = other.ExpectedCount;
    IL_Line = other.IL_Line;
    IL_Row = other.IL_Row;
    // The move assignment of this Qt's QVarLengthArray drops the target's heap buffer without
    // freeing it; its destructor and move constructor are sound.
    std::destroy_at(&m_items);
    std::construct_at(&m_items, std::move(other.m_items));
    m_extra = std::move(other.m_extra);
    return *this;
}

TObjPtrList::TObjPtrList(TObjPtrList&& other) noexcept
    : DuplicatesAllowed(other.DuplicatesAllowed), ExpectedType(other.ExpectedType),
      ExpectedCount(other.ExpectedCount), IL_Line(other.IL_Line), IL_Row(other.IL_Row),
      m_items(std::move(other.m_items)), m_extra(std::move(other.m_extra))
{
}

TObjPtrList::~TObjPtrList() = default;

int TObjPtrList::IndexOf(const TGeoObj* item) const noexcept
{
    if (item == nullptr)
        return -1;
    if (m_items.size() >= kIndexFrom) {
        try {
            const bool built = m_extra && m_extra->indexed;
            const auto& places = Places();
            Tally(&TWorkTally::listItemsSearched, built ? 1 : m_items.size() + 1);
            const auto it = places.find(item);
            return it == places.end() ? -1 : it->second;
        } catch (const std::bad_alloc&) {
            DropIndex();   // no room for the index: the list is searched in place
        }
    }
    for (qsizetype i = 0; i < m_items.size(); ++i)
        if (m_items[i].Obj() == item) {
            Tally(&TWorkTally::listItemsSearched, i + 1);
            return static_cast<int>(i);
        }
    Tally(&TWorkTally::listItemsSearched, m_items.size());
    return -1;
}

int TObjPtrList::IndexOfNum(int num) const noexcept
{
    for (qsizetype i = 0; i < m_items.size(); ++i)
        if (m_items[i].IsNum(num))
            return static_cast<int>(i);
    return -1;
}

const std::unordered_map<const TGeoObj*, int>& TObjPtrList::Places() const
{
    if (!m_extra)
        m_extra = std::make_unique<Extra>();
    if (!m_extra->indexed) {
        auto& places = m_extra->firstPlace;
        places.reserve(static_cast<size_t>(m_items.size()));
        for (qsizetype i = 0; i < m_items.size(); ++i)
            if (const TGeoObj* obj = m_items[i].Obj())
                places.try_emplace(obj, static_cast<int>(i));
        m_extra->indexed = true;
    }
    return m_extra->firstPlace;
}

int TObjPtrList::Add(TGeoObj* item)
{
    if (item == nullptr || (!DuplicatesAllowed && IndexOf(item) >= 0))
        return -1;
    AppendEntry(Entry::Of(item));
    return Count() - 1;
}

void TObjPtrList::Insert(int index, TGeoObj* item)
{
    if (item == nullptr || (!DuplicatesAllowed && IndexOf(item) >= 0))
        return;
    index = std::clamp(index, 0, Count());
    if (index == Count()) {
        AppendEntry(Entry::Of(item));
        return;
    }
    DropIndex();
    Tally(&TWorkTally::listItemsShifted, Count() - index);
    m_items.insert(m_items.cbegin() + index, Entry::Of(item));
}

int TObjPtrList::AddNum(int num)
{
    if (!DuplicatesAllowed && IndexOfNum(num) >= 0)
        return -1;
    AppendEntry(Entry::OfNum(num));
    return Count() - 1;
}

void TObjPtrList::Delete(int index)
{
    if (index >= 0 && index < Count()) {
        DropIndex();
        Tally(&TWorkTally::listItemsShifted, Count() - index - 1);
        m_items.remove(index);
    }
}

void TObjPtrList::Put(int index, TGeoObj* item)
{
    if (index >= 0 && index < Count() && item != nullptr) {
        DropIndex();
        m_items[index] = Entry::Of(item);
    }
}

void TObjPtrList::Move(int from, int to)
{
    if (from < 0 || from >= Count() || to < 0 || to >= Count() || from == to)
        return;
    DropIndex();
    const Entry e = m_items[from];
    Tally(&TWorkTally::listItemsShifted, std::abs(to - from));
    m_items.remove(from);
    m_items.insert(m_items.cbegin() + to, e);
}

int TObjPtrList::RemoveAll(const TGeoObj* item)
{
    if (item == nullptr)
        return 0;
    // The child linked last (a reader takes back the link it has just made): when the index puts its
    // first place at the end, it is there once and goes without a sweep of a long list.
    if (m_items.size() >= kIndexFrom && m_items.back().Obj() == item && IndexOf(item) == Count() - 1) {
        m_items.removeLast();
        if (m_extra && m_extra->indexed)
            m_extra->firstPlace.erase(item);
        return 1;
    }
    Tally(&TWorkTally::listItemsSearched, m_items.size());
    const auto removed = m_items.removeIf([item](const Entry& e) { return e.Obj() == item; });
    if (removed > 0)
        DropIndex();
    return static_cast<int>(removed);
}

void TObjPtrList::AddBlinking(TGeoObj* GO, bool OBE)
{
    if (GO == nullptr)
        return;
    Add(GO);
    if (!GO->IsBlinking())
        GO->InitBlinking(OBE);
}

void TObjPtrList::SaveState()
{
    if (!m_extra)
        m_extra = std::make_unique<Extra>();
    m_extra->backup.assign(m_items.cbegin(), m_items.cend());
    m_extra->hasBackup = true;
}

void TObjPtrList::RestoreState()
{
    Clear();
    if (!m_extra || !m_extra->hasBackup)
        return;
    for (const Entry& e : m_extra->backup) {
        if (TGeoObj* obj = e.Obj())
            Add(obj);
        else
            AddNum(e.Num());
    }
}

int TObjPtrList::SafeGetGeoNum(int index) const
{
    const Entry& e = m_items[index];
    const TGeoObj* obj = e.Obj();
    return obj ? obj->GeoNum() : e.Num();
}

QString TObjPtrList::GetGeoNumString() const
{
    QString s;
    for (int i = 0; i < Count(); ++i) {
        if (i > 0)
            s += u';';
        s += QString::number(SafeGetGeoNum(i));
    }
    return s;
}

void TObjPtrList::Load(TLegacyReader& S)
{
    DuplicatesAllowed = false;
    S.ExpectTag(50, QStringLiteral("ObjektPointerListe erwartet!"));
    const int n = S.ReadI16();
    (void)S.ReadI16();
    (void)S.ReadI16();
    NumberAppender add(*this);
    for (int i = 0; i < n; ++i) {
        S.ExpectTag(152, QStringLiteral("ObjektPointer erwartet!"));
        add.Add(S.ReadI16());
    }
}

void TObjPtrList::Load32(TValueReader& R)
{
    DuplicatesAllowed = false;
    R.ReadListBegin();
    NumberAppender add(*this);
    while (!R.EndOfList())
        add.Add(R.ReadInteger());
    R.ReadListEnd();
}

int TObjPtrList::SetGeoNumString(const QString& NumStr, QStringList* log)
{
    int skipped = 0;
    NumberAppender add(*this);
    const QStringList fields = NumStr.split(u';');
    for (int f = 0; f < fields.size(); ++f) {
        const QString& raw = fields[f];
        QString field;
        bool signedField = false;
        for (QChar c : raw) {
            if (c.isDigit() && c.unicode() < 128)
                field += c;
            else if (c == u'-' || c == u'+')
                signedField = true;
        }
        // An empty rest behind the last separator (or an empty text) adds nothing and is no error.
        if (f == fields.size() - 1 && raw.trimmed().isEmpty())
            break;
        bool ok = false;
        const int num = signedField || field.isEmpty() ? 0 : field.toInt(&ok);
        if (!ok || num <= 0) {
            ++skipped;
            const QString line = QStringLiteral("Invalid object number \"%1\" in \"%2\" skipped.").arg(raw, NumStr);
            WriteLogLine(line);
            if (log)
                log->append(line);
            continue;
        }
        add.Add(num);
    }
    return skipped;
}

namespace {
bool IsLayoutChar(char c) { return c == '\t' || c == '\n' || c == '\r'; }

// Calls take(n) for each number of a text made of digits and ";" only (tabs and line breaks
// skipped), each field a number from 1 to INT_MAX and only the last one empty; false, possibly
// after some calls, for anything else.
template <class F>
bool ForEachPlainNumber(std::string_view text, F&& take)
{
    long long value = 0;
    bool inField = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
            if (value > INT32_MAX)
                return false;
            inField = true;
        } else if (c == ';') {
            if (!inField || value == 0)
                return false;
            take(static_cast<int>(value));
            value = 0;
            inField = false;
        } else if (!IsLayoutChar(c)) {
            return false;
        }
    }
    if (inField) {
        if (value == 0)
            return false;
        take(static_cast<int>(value));
    }
    return true;
}
} // namespace

int TObjPtrList::SetGeoNumText(std::string_view utf8, QStringList* log)
{
    // A text of another form takes back what the plain reading added before it failed.
    const qsizetype before = m_items.size();
    {
        NumberAppender add(*this);
        if (ForEachPlainNumber(utf8, [&add](int n) { add.Add(n); }))
            return 0;
    }
    DropIndex();
    m_items.remove(before, m_items.size() - before);
    QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    text.remove(QLatin1Char('\t')).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    return SetGeoNumString(text, log);
}

void TObjPtrList::ResolveGeoNums(const TGeoObjListe& GOList, const std::function<void(TGeoObj*)>& resolved)
{
    // From the last item to the first. The kept items are gathered (in reverse) and written back
    // in one go, so that dropping many items shifts nothing, and repeats are found through a set.
    TSeenSet<const TGeoObj*> held;
    for (const Entry& e : m_items)
        if (const TGeoObj* obj = e.Obj())
            held.Insert(obj);
    QVarLengthArray<Entry, 8> kept;
    for (qsizetype i = m_items.size() - 1; i >= 0; --i) {
        const Entry e = m_items[i];
        if (const TGeoObj* present = e.Obj()) {
            if (GOList.IsMember(present))
                kept.append(e);
            continue;
        }
        TGeoObj* obj = GOList.GetObj(e.Num());
        if (obj == nullptr || !(held.Insert(obj) || DuplicatesAllowed))
            continue;   // no object, or one the list holds already
        kept.append(Entry::Of(obj));
        if (resolved)
            resolved(obj);
    }
    Clear();
    for (qsizetype i = kept.size() - 1; i >= 0; --i)
        m_items.append(kept[i]);
}

namespace {
bool IsFreePoint(const TGeoObj* GO)
{
    return GO && GO->IsKindOf("TGPoint") && GO->Parent.IsEmpty();
}
} // namespace

void TObjPtrList::BringFreePointsToListStart()
{
    int index = 0;
    while (index < Count() && IsFreePoint(Items(index)))
        ++index;
    int j = Count() - 1;
    while (j >= index) {
        if (!IsFreePoint(Items(j))) {
            --j;
            continue;
        }
        Move(j, 0);
        ++index;
    }
}

void TObjPtrList::BringNameObjToListStart()
{
    int i = Count() - 1;
    int n = Count() - 1;
    while (i > 0 && n > 0) {
        --n;
        TGeoObj* GO = Items(i);
        if (GO && GO->IsKindOf("TGName"))
            Move(i, 0);
        else
            --i;
    }
}

void TObjPtrList::BringSetsquareToListStart()
{
    for (int i = Count() - 1; i >= 1; --i) {
        TGeoObj* GO = Items(i);
        if (GO && GO->IsKindOf("TGSetsquare")) {
            Move(i, 0);
            ++i;   // the item that moved up to i is examined next
        }
    }
}

bool TObjPtrList::FindParentCycle(int from, std::vector<TGeoObj*>& cycle) const
{
    // Depth-first search over the parent links among the items from position from on; an edge to
    // an object on the current path closes a cycle.
    std::unordered_set<const TGeoObj*> inList;
    for (int i = from; i < Count(); ++i)
        if (Items(i))
            inList.insert(Items(i));
    std::unordered_map<const TGeoObj*, int> state;   // 1 on the path, 2 done
    struct Frame {
        TGeoObj* obj;
        int next;
    };
    for (int i = from; i < Count(); ++i) {
        TGeoObj* start = Items(i);
        if (!start || state[start] != 0)
            continue;
        std::vector<Frame> path{{start, 0}};
        state[start] = 1;
        while (!path.empty()) {
            Frame& f = path.back();
            if (f.next >= f.obj->Parent.Count()) {
                state[f.obj] = 2;
                path.pop_back();
                continue;
            }
            TGeoObj* p = f.obj->Parent[f.next++];
            if (!p || !inList.contains(p))
                continue;
            if (state[p] == 1) {
                cycle.clear();
                auto it = std::find_if(path.begin(), path.end(), [p](const Frame& fr) { return fr.obj == p; });
                for (; it != path.end(); ++it)
                    cycle.push_back(it->obj);
                return true;
            }
            if (state[p] == 0) {
                state[p] = 1;
                path.push_back(Frame{p, 0});
            }
        }
    }
    return false;
}

namespace {
// Items in rising places of their drawing whose parents all stand at lower places: any parent
// that the list holds comes before its child. links gets the parent links looked at.
bool InListOrderBehindParents(const TObjPtrList& list, std::int64_t& links)
{
    int last = -1;
    for (int i = 0; i < list.Count(); ++i) {
        const TGeoObj* obj = list[i];
        if (obj == nullptr || obj->ListIndex() <= last)
            return false;
        last = obj->ListIndex();
        links += obj->Parent.Count();
        for (int k = 0; k < obj->Parent.Count(); ++k)
            if (const TGeoObj* p = obj->Parent[k]; p && p != obj && p->ListIndex() >= last)
                return false;
    }
    return true;
}
} // namespace

bool TObjPtrList::SortByDependencies(std::vector<TGeoObj*>* cycle)
{
    std::int64_t links = 0;
    const bool inOrder = InListOrderBehindParents(*this, links);
    Tally(&TWorkTally::linksFollowed, links);
    if (inOrder)
        return true;   // the usual drag list: nothing to move
    // Each object goes out once every parent of it that the list holds is out; until then it
    // waits on the first parent that is not, and is looked at again when that one goes out. The
    // parents of an object are examined from where the last look stopped, so every link is
    // followed once. Repeated items go out together with their first one.
    std::unordered_map<const TGeoObj*, int> slot;
    std::vector<TGeoObj*> objs;
    slot.reserve(static_cast<size_t>(m_items.size()));
    for (const Entry& e : m_items)
        if (TGeoObj* obj = e.Obj(); obj && slot.try_emplace(obj, static_cast<int>(objs.size())).second)
            objs.push_back(obj);
    const size_t n = objs.size();
    std::vector<int> copies(n, 0), nextParent(n, 0), firstWaiter(n, -1), nextWaiter(n, -1);
    std::vector<char> out(n, 0), waiting(n, 0);
    for (const Entry& e : m_items)
        if (const TGeoObj* obj = e.Obj())
            ++copies[static_cast<size_t>(slot[obj])];
    std::vector<Entry> sorted;
    sorted.reserve(static_cast<size_t>(m_items.size()));
    // A parent of id that the list holds and that is not out yet; -1 when there is none.
    auto pendingParent = [&](int id) {
        const TGeoObj* obj = objs[static_cast<size_t>(id)];
        int& k = nextParent[static_cast<size_t>(id)];
        for (; k < obj->Parent.Count(); ++k) {
            Tally(&TWorkTally::linksFollowed, 1);
            const TGeoObj* p = obj->Parent[k];
            if (p == nullptr || p == obj)
                continue;
            const auto it = slot.find(p);
            if (it != slot.end() && !out[static_cast<size_t>(it->second)])
                return it->second;
        }
        return -1;
    };
    std::vector<int> work;
    for (const Entry& e : m_items) {
        const TGeoObj* obj = e.Obj();
        if (obj == nullptr) {
            sorted.push_back(e);   // an unresolved number depends on nothing
            continue;
        }
        const int first = slot[obj];
        if (out[static_cast<size_t>(first)] || waiting[static_cast<size_t>(first)])
            continue;
        work.push_back(first);
        while (!work.empty()) {
            const int id = work.back();
            work.pop_back();
            const auto u = static_cast<size_t>(id);
            if (const int p = pendingParent(id); p >= 0) {
                waiting[u] = 1;
                nextWaiter[u] = firstWaiter[static_cast<size_t>(p)];
                firstWaiter[static_cast<size_t>(p)] = id;
                continue;
            }
            waiting[u] = 0;
            out[u] = 1;
            for (int c = 0; c < copies[u]; ++c)
                sorted.push_back(Entry::Of(objs[u]));
            // The waiters were chained last first: pushed so, the first of them is looked at next.
            for (int w = firstWaiter[u]; w >= 0; w = nextWaiter[static_cast<size_t>(w)])
                work.push_back(w);
            firstWaiter[u] = -1;
        }
    }
    const size_t done = sorted.size();
    for (const Entry& e : m_items)
        if (const TGeoObj* obj = e.Obj(); obj && !out[static_cast<size_t>(slot[obj])])
            sorted.push_back(e);
    Clear();
    m_items.append(sorted.data(), static_cast<qsizetype>(sorted.size()));
    if (done == sorted.size())
        return true;
    // What waits still hangs on a parent cycle.
    std::vector<TGeoObj*> found;
    (void)FindParentCycle(static_cast<int>(done), found);
    if (cycle)
        *cycle = std::move(found);
    return false;
}

bool FirstTwoOfSameKind(const TObjPtrList& list)
{
    if (list.Count() < 2 || !list[0] || !list[1])
        return false;
    for (const char* kind : {"TGPoint", "TGLine", "TGPolygon", "TGDistLine"})
        if (list[0]->IsKindOf(kind) && list[1]->IsKindOf(kind))
            return true;
    return false;
}

} // namespace planora
