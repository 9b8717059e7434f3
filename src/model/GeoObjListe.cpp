/*
 * Owns the objects of a geometric drawing in one ordered list: valid ones stand up to
 * LastValidObjIndex, deleted ones behind it, where InsertObject can revive an equal one. PlaceAt,
 * TakeOut and ReplaceLoaded change that list and update with it the places in m_listIndex and the
 * indexes by number, membership and name. Deletions may wait in m_leaving before the list closes
 * up, so code that relies on places settles the order first. The name index is built at the first
 * question about a name. SortObjects puts parents before their children, and CheckLinks reports
 * where that rule is broken.
 */
#include "model/GeoObjListe.h"

#include "model/DerivedInterfaces.h"
#include "model/GParentObj.h"
#include "model/GTermObj.h"
#include "model/ModelTexts.h"
#include "platform/Errors.h"
#include "platform/ResourceStrings.h"
#include "platform/Settings.h"
#include "platform/DebugLog.h"
#include "support/GlobVars.h"
#include "support/TextHelpers.h"

#include <QDateTime>
#include <QSet>
#include <algorithm>
#include <limits>
#include <utility>

namespace planora {

TGeoObjListe::TGeoObjListe(HostWindow* iHostWinHandle, TCanvas* iDrawCanvas, const TRect& iRect)
    : HostWinHandle(iHostWinHandle)
{
    const GlobalSettings& set = Settings();
    FWindowRect = iRect;
    FActCanvas = iDrawCanvas;
    FTargetCanvas = iDrawCanvas;
    LengthUnit = set.DefLengthUnit;
    AreaUnit = set.DefAreaUnit;
    AngleUnit = set.DefAngleUnit;
    DragStrategy = DefDragStrategy;
    if (set.RunningInViewer) {
        CreationProg = QStringLiteral("PlanoraX");
        CreationVers = set.ViewerVersion;
    } else {
        CreationProg = QStringLiteral("TARVIK Planora");
        // The four-part version the save writes as the editing program's, not the build's text.
        CreationVers = ProgramVersion().ToString();
    }
    CreationDate = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    LastEditProg = CreationProg;
    LastEditVers = CreationVers;
    LastEditDate = CreationDate;
    InitScale(set.PixPerCmX, set.PixPerCmY, FWindowOrigin, FWindowRect);
    WriteOutputStatus(TOutputStatus::outScreen);
    WriteNewLocLineStatus(-1);
    DragList.CountWorkIn(&m_workTally);
}

TGeoObjListe::~TGeoObjListe()
{
    ReleaseAll();
    FreeBackBuffer();
}

void TGeoObjListe::Log(const QString& line)
{
    LogLines.append(line);
    WriteLogLine(line);
}

// ===== number index =====

size_t TObjNumberIndex::DenseLimit() const noexcept
{
    // Numbers below this limit may live in the flat array, others go to m_sparse, so that one huge
    // number cannot blow up the array. An empty index without a reservation allows 4 * 1 + 1024 =
    // 1028 slots; with 1000 objects it is 4 * 1001 + 1024 = 5028, and number 5000 would fit.
    return static_cast<size_t>(4 * std::max(m_count + 1, m_expected) + 1024);
}

// Put and Remove look in the array alone for a number below its size. Entries that the larger
// array now covers must therefore move over from m_sparse, or they would no longer be found.
void TObjNumberIndex::GrowDense(size_t size)
{
    m_dense.resize(size, nullptr);
    for (auto it = m_sparse.begin(); it != m_sparse.end();) {
        if (it.key() >= 0 && static_cast<size_t>(it.key()) < size) {
            m_dense[static_cast<size_t>(it.key())] = it.value();
            it = m_sparse.erase(it);
        } else {
            ++it;
        }
    }
}

// Replaces a present holder of num without counting it again. The array at least doubles when it
// grows, capped by DenseLimit: from 100 slots, number 120 gives 200 slots and number 350 gives
// 351. A negative number becomes a huge unsigned value and goes to m_sparse.
void TObjNumberIndex::Put(int num, TGeoObj* GO)
{
    const size_t at = static_cast<size_t>(static_cast<unsigned>(num));
    if (num >= 0 && at >= m_dense.size() && at < DenseLimit())
        GrowDense(std::min(std::max(at + 1, 2 * m_dense.size()), DenseLimit()));
    TGeoObj*& slot = at < m_dense.size() ? m_dense[at] : m_sparse[num];
    if (slot == nullptr)
        ++m_count;
    slot = GO;
}

void TObjNumberIndex::Remove(int num)
{
    const size_t at = static_cast<size_t>(static_cast<unsigned>(num));
    if (at < m_dense.size()) {
        if (m_dense[at] != nullptr)
            --m_count;
        m_dense[at] = nullptr;
    } else if (m_sparse.remove(num)) {
        --m_count;
    }
}

void TObjNumberIndex::clear() noexcept
{
    m_dense.clear();
    m_sparse.clear();
    m_count = 0;
    m_expected = 0;
}

void TObjNumberIndex::reserve(qsizetype n)
{
    m_expected = std::max(m_expected, n);
    m_dense.reserve(std::min(static_cast<size_t>(n) + 1, DenseLimit()));
}

// ===== member set =====

void TObjMemberSet::Rehash(size_t slots)
{
    // The slot count must be a power of two, because m_mask stands in for a modulo, and larger
    // than the number of entries, or the probing below would find no empty slot. No duplicate
    // check is needed, as the old table held each object once.
    std::vector<const TGeoObj*> old = std::move(m_slots);
    m_slots.assign(slots, nullptr);
    m_mask = slots - 1;
    for (const TGeoObj* GO : old)
        if (GO != nullptr) {
            size_t i = Home(GO);
            while (m_slots[i] != nullptr)
                i = (i + 1) & m_mask;
            m_slots[i] = GO;
        }
}

void TObjMemberSet::insert(const TGeoObj* GO)
{
    if (GO == nullptr)
        return;
    // At most half the slots get filled: 16 slots take eight entries, and the ninth, with 9 * 2 =
    // 18 > 16, doubles the table. The searches rely on this, since they stop only at a hit or an
    // empty slot.
    if (static_cast<size_t>(m_count + 1) * 2 > m_slots.size())
        Rehash(std::max<size_t>(16, m_slots.size() * 2));
    size_t i = Home(GO);
    for (; m_slots[i] != nullptr; i = (i + 1) & m_mask)
        if (m_slots[i] == GO)
            return;
    m_slots[i] = GO;
    ++m_count;
}

void TObjMemberSet::remove(const TGeoObj* GO) noexcept
{
    if (GO == nullptr || m_count == 0)
        return;
    size_t i = Home(GO);
    while (m_slots[i] != GO) {
        if (m_slots[i] == nullptr)
            return;
        i = (i + 1) & m_mask;
    }
    // Backward shift: every later entry of the run that may move into the gap does, so that no
    // search stops early at it.
    for (size_t j = (i + 1) & m_mask; m_slots[j] != nullptr; j = (j + 1) & m_mask) {
        // An entry may move into gap i only if its home does not lie behind the gap, measured
        // around the table. With 16 slots, the gap at 14 and an entry at 1, home 13 gives 4 >= 3
        // and it moves; home 15 gives 2 < 3 and it stays, since a search starting at 15 would not
        // find it at 14.
        const size_t home = Home(m_slots[j]);
        if (((j - home) & m_mask) >= ((j - i) & m_mask)) {
            m_slots[i] = m_slots[j];
            i = j;
        }
    }
    m_slots[i] = nullptr;
    --m_count;
}

void TObjMemberSet::reserve(qsizetype n)
{
    size_t slots = 16;
    while (slots < static_cast<size_t>(n) * 2)
        slots *= 2;
    if (slots > m_slots.size())
        Rehash(slots);
}

void TObjMemberSet::clear() noexcept
{
    m_slots.clear();
    m_mask = 0;
    m_count = 0;
}

// ===== store =====

int TGeoObjListe::IndexOf(const TGeoObj* GO) const noexcept
{
    // A member whose deletion still waits has a negative m_listIndex, which would look like the
    // answer for a stranger. Settling first gives it its real place.
    if (!IsMember(GO))
        return -1;
    SettleOrder();
    return GO->m_listIndex;
}

void TGeoObjListe::CloseUpLeaving() const noexcept
{
    // The survivors close up in order over the waiting places, which then take the waiting
    // objects, the last deleted first; the undo area behind them stays where it is.
    m_workTally.listItemsShifted += m_leavingEnd - m_leavingFrom;
    // With places 2 to 5 holding A, x, B, y, where x was deleted before y, the result is A, B, y,
    // x. Each waiting object must stand in this range and once in m_leaving, because the second
    // loop fills exactly the places that the first one emptied. LastValidObjIndex is not changed
    // here.
    auto kept = static_cast<size_t>(m_leavingFrom);
    for (auto p = static_cast<size_t>(m_leavingFrom); p < static_cast<size_t>(m_leavingEnd); ++p) {
        if (m_items[p]->m_listIndex < 0) {
            (void)m_items[p].release();   // owned again below, through m_leaving
            continue;
        }
        if (kept != p)
            m_items[kept] = std::move(m_items[p]);
        m_items[kept]->m_listIndex = static_cast<int>(kept);
        ++kept;
    }
    for (auto it = m_leaving.rbegin(); it != m_leaving.rend(); ++it, ++kept) {
        m_items[kept].reset(*it);
        (*it)->m_listIndex = static_cast<int>(kept);
    }
    m_leaving.clear();
}

void TGeoObjListe::Reindex(int from, int to) noexcept
{
    from = std::max(from, 0);
    to = std::min(to, Count() - 1);
    m_workTally.listItemsShifted += std::max(to - from + 1, 0);
    for (int i = from; i <= to; ++i)
        m_items[static_cast<size_t>(i)]->m_listIndex = i;
}

// Of several objects sharing one number, the one standing last in the list holds the slot. The
// comparison reads m_listIndex, so GO must have its place already, and waiting deletions are
// settled first.
void TGeoObjListe::IndexNumber(TGeoObj* GO)
{
    ++IndexGeneration;
    const TGeoObj* present = m_byNum.Find(GO->FGeoNum);
    if (present != nullptr && present != GO) {
        ++m_sharedNumbers;
        SettleOrder();
    }
    if (present == nullptr || present == GO || present->m_listIndex < GO->m_listIndex)
        m_byNum.Put(GO->FGeoNum, GO);
}

// GO may still stand in the list, as in ReplaceLoaded, so the search for another holder of its
// number leaves it out. If GO does not hold the slot, the index stays as it is.
void TGeoObjListe::UnindexNumber(const TGeoObj* GO)
{
    if (m_byNum.Find(GO->FGeoNum) != GO)
        return;
    ++IndexGeneration;
    m_byNum.Remove(GO->FGeoNum);
    // Numbers are unique in a sound drawing; a damaged file may repeat one, and then the next
    // object with that number (searched from the end) takes the slot.
    if (m_sharedNumbers == 0)
        return;
    for (int i = Count() - 1; i >= 0; --i) {
        TGeoObj* o = Items(i);
        if (o != GO && o->FGeoNum == GO->FGeoNum) {
            m_byNum.Put(o->FGeoNum, o);
            --m_sharedNumbers;
            break;
        }
    }
}

// Remembers the position of GO among the holders, which lets UnindexName remove it without a
// search. An object has one m_nameSlot, so it must leave its old name before entering a new one.
void TGeoObjListe::IndexName(TGeoObj* GO, const QString& name) const
{
    std::vector<TGeoObj*>& holders = m_names[name];
    GO->m_nameSlot = static_cast<int>(holders.size());
    holders.push_back(GO);
}

// Returns true only if GO was the last holder, which tells the callers that the name is free. The
// last entry fills the gap, so the holders stand in no particular order. A slot of -1 turns into a
// huge value and fails the size test below.
bool TGeoObjListe::UnindexName(TGeoObj* GO, const QString& name)
{
    const auto it = m_names.find(name);
    if (it == m_names.end())
        return false;
    std::vector<TGeoObj*>& holders = it.value();
    const auto slot = static_cast<size_t>(GO->m_nameSlot);
    GO->m_nameSlot = -1;
    if (slot >= holders.size() || holders[slot] != GO)
        return false;
    holders[slot] = holders.back();
    holders[slot]->m_nameSlot = static_cast<int>(slot);
    holders.pop_back();
    if (!holders.empty())
        return false;
    m_names.erase(it);
    return true;
}

// Lowers the floors from which GetUniqueName searches, so that a freed name can be given out
// again. Freeing "P12" lowers a floor of 15 for "P" to 12 and a floor of 5 for "P1" to 2; a floor
// that is lower already stays.
void TGeoObjListe::NameFreed(const QString& name)
{
    if (m_nameFloors.isEmpty())
        return;
    // The name may have been made from any prefix that its trailing digits leave ("P12" from "P"
    // or "P1"); numbers are written without leading zeros.
    qsizetype digits = name.size();
    while (digits > 0 && name[digits - 1] >= u'0' && name[digits - 1] <= u'9')
        --digits;
    for (qsizetype cut = digits; cut < name.size(); ++cut) {
        if (name[cut] == u'0')
            continue;
        const auto it = m_nameFloors.find(name.left(cut));
        bool ok = false;
        const int n = it == m_nameFloors.end() ? 0 : QStringView(name).mid(cut).toInt(&ok);
        if (ok && n < it.value())
            it.value() = n;
    }
}

void TGeoObjListe::BuildNameIndex() const
{
    m_names.clear();
    // Room for as many names again: a conversion or an import that asks first goes on inserting,
    // and every growth of the table rehashes all its names.
    m_names.reserve(2 * Count() + 64);
    for (const auto& item : m_items)   // in no order: waiting deletions may stay
        IndexName(item.get(), item->FName);
    m_workTally.listItemsSearched += Count();
    // Names freed while there is no index do not reach NameFreed, so old floors cannot be relied
    // on and the search starts at 1 again.
    m_nameFloors.clear();
    m_namesBuilt = true;
}

void TGeoObjListe::RenameInIndex(TGeoObj* GO, const QString& oldName, const QString& newName)
{
    if (!m_namesBuilt)
        return;
    if (UnindexName(GO, oldName))
        NameFreed(oldName);
    IndexName(GO, newName);
}

// Covers the whole list, deleted objects included, so callers that want valid ones test the place
// themselves. The span points into the index and must not be used after the index has changed.
std::span<TGeoObj* const> TGeoObjListe::MembersNamed(const QString& name) const
{
    if (!m_namesBuilt)
        BuildNameIndex();
    ++m_workTally.listItemsSearched;
    const auto it = m_names.constFind(name);
    if (it == m_names.cend())
        return {};
    m_workTally.listItemsSearched += static_cast<std::int64_t>(it->size());
    return {it->data(), it->size()};
}

// A null tally detaches the link lists of an object that leaves, because it may outlive
// m_workTally, which is part of this list.
void TGeoObjListe::CountLinkWorkIn(TGeoObj& GO, TWorkTally* tally) noexcept
{
    GO.Parent.CountWorkIn(tally);
    GO.Children.CountWorkIn(tally);
}

// Enters Item in the list and its indexes but leaves LastValidObjIndex to the caller: InsertObject
// raises it before, AppendLoaded sets it after.
void TGeoObjListe::PlaceAt(std::unique_ptr<TGeoObj> Item, int pos)
{
    SettleOrder();
    TGeoObj* GO = Item.get();
    GO->ObjList = this;
    CountLinkWorkIn(*GO, &m_workTally);
    if (m_deferNames && GO->FName.isEmpty())
        GO->FName = GO->GetDefaultName();
    m_items.insert(m_items.begin() + pos, std::move(Item));
    m_members.insert(GO);
    if (m_namesBuilt)
        IndexName(GO, GO->FName);
    // The places come before the number, because IndexNumber compares m_listIndex when two objects
    // share a number.
    Reindex(pos, Count() - 1);
    IndexNumber(GO);
}

// Hands the doomed members to the caller, who then owns them; pointers that are no members are
// passed over. With A, B, C, D valid, E deleted, and B and D doomed, first is 1, the list becomes
// A, C, E and LastValidObjIndex drops from 3 to 1. Parent and child links are not cut here.
std::vector<std::unique_ptr<TGeoObj>> TGeoObjListe::TakeOut(const std::unordered_set<const TGeoObj*>& doomed)
{
    // One sweep from the first doomed place: the survivors close up in order, the doomed ones
    // leave in list order, and the places behind the first gap are renumbered once.
    std::vector<std::unique_ptr<TGeoObj>> gone;
    if (doomed.empty())
        return gone;
    SettleOrder();
    gone.reserve(doomed.size());
    size_t first = m_items.size();
    for (const TGeoObj* GO : doomed)
        if (IsMember(GO))
            first = std::min(first, static_cast<size_t>(GO->m_listIndex));
    int validGone = 0;
    size_t kept = first;
    for (size_t i = first; i < m_items.size(); ++i) {
        if (!doomed.contains(m_items[i].get())) {
            if (kept != i)
                m_items[kept] = std::move(m_items[i]);
            ++kept;
            continue;
        }
        if (static_cast<int>(i) <= LastValidObjIndex)
            ++validGone;
        gone.push_back(std::move(m_items[i]));
    }
    m_items.resize(kept);
    LastValidObjIndex -= validGone;
    // Numbers are unindexed once the list holds only the survivors, so that a number shared in a
    // damaged file passes to a survivor, never to another doomed object.
    for (const auto& Item : gone) {
        Item->m_listIndex = -1;
        CountLinkWorkIn(*Item, nullptr);
        UnindexNumber(Item.get());
        m_members.remove(Item.get());
        if (m_namesBuilt && UnindexName(Item.get(), Item->FName))
            NameFreed(Item->FName);
    }
    Reindex(static_cast<int>(first), Count() - 1);
    return gone;
}

void TGeoObjListe::ReserveObjects(int n)
{
    if (n <= 0)
        return;
    const qsizetype total = static_cast<qsizetype>(Count()) + n;
    m_items.reserve(static_cast<size_t>(total));
    m_members.reserve(total);
    m_byNum.reserve(total);
    if (m_namesBuilt)
        m_names.reserve(total);
}

// Shifts the objects between the two places by one: in A, B, C, D a move from 0 to 2 gives B, C,
// A, D. LastValidObjIndex stays, so a move across that border brings another object over it the
// other way.
void TGeoObjListe::MoveObject(int from, int to)
{
    if (from < 0 || from >= Count() || to < 0 || to >= Count() || from == to)   // Count settles the order
        return;
    if (from < to)
        std::rotate(m_items.begin() + from, m_items.begin() + from + 1, m_items.begin() + to + 1);
    else
        std::rotate(m_items.begin() + to, m_items.begin() + from, m_items.begin() + from + 1);
    Reindex(std::min(from, to), std::max(from, to));
}

void TGeoObjListe::SwapObjects(int a, int b)
{
    if (a < 0 || a >= Count() || b < 0 || b >= Count() || a == b)
        return;
    std::swap(m_items[static_cast<size_t>(a)], m_items[static_cast<size_t>(b)]);
    Reindex(a, a);
    Reindex(b, b);
}

// The order must name each member exactly once. It is checked completely before the first pointer
// moves, so a refused one leaves the sequence unchanged; taken catches an object named twice,
// which the size test would let pass.
bool TGeoObjListe::ReorderObjects(const std::vector<TGeoObj*>& order)
{
    SettleOrder();
    if (order.size() != m_items.size())
        return false;
    std::vector<char> taken(m_items.size(), 0);
    for (const TGeoObj* GO : order) {
        const int at = GO ? GO->m_listIndex : -1;
        if (at < 0 || at >= Count() || m_items[size_t(at)].get() != GO || taken[size_t(at)])
            return false;
        taken[size_t(at)] = 1;
    }
    std::vector<std::unique_ptr<TGeoObj>> items(m_items.size());
    // The old m_listIndex still tells where each object comes from, so the renumbering has to wait
    // until all have moved.
    for (size_t k = 0; k < order.size(); ++k)
        items[k] = std::move(m_items[size_t(order[k]->m_listIndex)]);
    m_items.swap(items);
    Reindex(0, Count() - 1);
    return true;
}

int TGeoObjListe::GetNextGeoNum()
{
    constexpr int kLargest = std::numeric_limits<int>::max();
    if (FNextGeoNum >= 1 && FNextGeoNum < kLargest)
        return FNextGeoNum++;
    // The largest int is not given out as a number; it keeps later calls in the search for gaps.
    // The first pass runs upwards from m_freeNumSearch, the second from 1: if the search starts at
    // 50 and everything from there on is taken, a free 7 turns up in the second pass, and the next
    // search starts at 8.
    FNextGeoNum = kLargest;
    // Numbers handed out but not yet in the drawing are passed by the search going on upwards.
    for (int pass = 0; pass < 2; ++pass, m_freeNumSearch = 1)
        for (int n = std::max(m_freeNumSearch, 1); n < kLargest; ++n)
            if (m_byNum.Find(n) == nullptr) {
                m_freeNumSearch = n + 1;
                return n;
            }
    throw EConsistencyError("GeoObjListe", __LINE__, QStringLiteral("no free object number"));
}

TGeoObj* TGeoObjListe::GetObj(int Num) const
{
    if (Num <= 0)   // the exercise check's variable @k is number -k
        return m_checkVars ? m_checkVars->GetVarObj(-Num) : nullptr;
    return m_byNum.Find(Num);
}

// GetObj may answer with a deleted object, since of several holders the last one in the list is
// indexed. The valid part is then searched from its end, and null comes back if nothing there
// carries the number.
TGeoObj* TGeoObjListe::GetValidObj(int Num) const
{
    TGeoObj* GO = GetObj(Num);
    if (GO == nullptr)
        return nullptr;
    if (InValidPlace(GO->m_listIndex))
        return GO;
    for (int i = LastValidObjIndex; i >= 0; --i)   // only a repeated number gets here
        if (Items(i)->FGeoNum == Num)
            return Items(i);
    return nullptr;
}

namespace {
bool IsNameSeparator(QChar c)
{
    static const QString separators = QStringLiteral(" !\"()[]{}+,-./\\:;?");
    return separators.contains(c);
}
} // namespace

// Looks up the first run of characters without a separator, so " P1, P2" finds P1. Null comes back
// if s holds separators only or nothing valid fits.
TGeoObj* TGeoObjListe::GetGeoObjByName(const QString& s) const
{
    int start = 0;
    while (start < s.size() && IsNameSeparator(s[start]))
        ++start;
    if (start >= s.size())
        return nullptr;
    int end = start;
    while (end < s.size() && !IsNameSeparator(s[end]))
        ++end;
    if (TGeoObj* GO = ValidNamed(s.mid(start, end - start), TNamedPick::First))
        return GO;
    // "Namens-Anzeige für <name>" names the label of that object.
    const QString prefix = ResStr(RS_NameLabelInfoPrefix).chopped(2);
    // The first word has been tried by now, so with the wording above an object named "Namens" is
    // found before this reading applies. An empty prefix is excluded because every text starts
    // with it.
    if (!prefix.isEmpty() && s.startsWith(prefix)) {
        QString rest;
        for (QChar c : s.mid(prefix.size()).trimmed())
            if (IsNameChar(c))
                rest += c;
        if (TGeoObj* GO = ValidNamed(rest, TNamedPick::First)) {
            TGeoObj* label = nullptr;
            GO->HasNameObj(label);
            return label;
        }
    }
    return nullptr;
}

// Picks the valid holder with the lowest or highest place. The index keeps no order, so all
// holders are compared, and fits is asked only about one that would beat the present find. Name()
// is checked besides, as the index goes by FName.
TGeoObj* TGeoObjListe::ValidNamed(const QString& name, TNamedPick pick,
                                  const std::function<bool(const TGeoObj*)>& fits) const
{
    // The valid part keeps its order while deletions wait to close up: its places compare as
    // they are.
    const bool last = pick == TNamedPick::Last;
    TGeoObj* found = nullptr;
    for (TGeoObj* GO : MembersNamed(name))
        if (InValidPlace(GO->m_listIndex) &&
            (found == nullptr || (last ? GO->m_listIndex > found->m_listIndex : GO->m_listIndex < found->m_listIndex)) &&
            (!fits || fits(GO)) && GO->Name() == name)
            found = GO;
    return found;
}

// Returns the object's number, or for a check variable its negative number, which GetObj
// understands: "@12" gives -12. The answer is 0 if neither is found, also for a bare "@", where
// toInt fails on the empty text.
int TGeoObjListe::GetGeoObjNumByName(const QString& s) const
{
    if (const TGeoObj* GO = GetGeoObjByName(s))
        return GO->GeoNum();
    int start = 0;
    while (start < s.size() && IsNameSeparator(s[start]))
        ++start;
    if (start < s.size() && s[start] == u'@') {
        int end = start + 1;
        while (end < s.size() && s[end].isDigit() && s[end].unicode() < 128)
            ++end;
        bool ok = false;
        const int n = s.mid(start + 1, end - start - 1).toInt(&ok);
        if (ok)
            return -n;
    }
    return 0;
}

// Appends the first free number to s. The index also holds deleted objects, so a new name does not
// collide with one that is restored later. Outside loading the name is not reserved: two calls
// without an insertion between them give the same one.
QString TGeoObjListe::GetUniqueName(const QString& s)
{
    if (!m_namesBuilt)
        BuildNameIndex();
    if (NameNumList) {
        int n = NameNumList->GetNextFreeSuffixOf(s);
        while (m_names.contains(s + QString::number(n)))
            ++n;
        // While loading, the counter moves past each name given out, so a name that is not in the
        // index yet is not repeated.
        NameNumList->SetNextFreeSuffixOf(s, n + 1);
        return s + QString::number(n);
    }
    auto it = m_nameFloors.find(s);
    if (it == m_nameFloors.end())
        it = m_nameFloors.insert(s, 1);
    // Every number below the floor is taken, a rule that NameFreed keeps up. The loop raises the
    // stored floor itself: with P1 to P3 taken it ends at 4, and the next call starts there.
    int& floor = it.value();
    QString name = s + QString::number(floor);
    while (m_names.contains(name))
        name = s + QString::number(++floor);
    return name;
}

// Counts deleted objects too, unlike NameAlreadyUsed.
bool TGeoObjListe::HasMemberNamed(const QString& name) const
{
    return !MembersNamed(name).empty();
}

// A name counts as taken only among related classes: valid objects may share it if neither class
// inherits from the other. Without obj2name any valid holder counts.
bool TGeoObjListe::NameAlreadyUsed(const QString& suggest, const TGeoObj* obj2name) const
{
    for (const TGeoObj* o : MembersNamed(suggest)) {
        if (!InValidPlace(o->m_listIndex) || o->Name() != suggest)
            continue;
        if (obj2name == nullptr)
            return true;
        const ClassInfo& a = o->GetClassInfo();
        const ClassInfo& b = obj2name->GetClassInfo();
        if (a.InheritsFrom(b) || b.InheritsFrom(a))
            return true;
    }
    return false;
}

void TGeoObjListe::RebuildTermStrings()
{
    // A term object shows its rebuilt text: one repaint serves them all.
    bool shownTextChanged = false;
    for (int i = 0; i <= LastValidObjIndex; ++i) {
        TGeoObj* GO = Items(i);
        GO->RebuildTermStrings();
        shownTextChanged = shownTextChanged || (GO->IsA<TGTermObj>() && GO->IsVisible());
    }
    if (GroupList)
        GroupList->RebuildTermStrings();
    if (shownTextChanged)
        Repaint();
}

// Adds Item to the valid part, or lets an equal object from the list take its role; err_num tells
// which. Callers must go on with the returned pointer, since Item is destroyed if an equal object
// exists or the position is refused. A negative ins_pos means the end of the valid part.
TGeoObj* TGeoObjListe::InsertObject(std::unique_ptr<TGeoObj> Item, int& err_num, int ins_pos)
{
    if (!Item) {
        err_num = ioRejected;
        return nullptr;
    }
    SettleOrder();
    if (ins_pos > LastValidObjIndex + 1) {
        // A given position must lie in the valid part; anything else would put a live object
        // among the deleted ones.
        err_num = ioRejected;
        Log(QStringLiteral("InsertObject: position %1 outside the valid part refused.").arg(ins_pos));
        return nullptr;
    }
    Item->ObjList = this;
    TGeoObj* result = nullptr;
    if (TGeoObj* found = FindEqualObject(Item.get())) {
        // An equal object that was deleted is brought back. A valid one changes only if Item is to
        // show always and it does not yet, which separates ioShown from ioExists.
        if (found->m_listIndex > LastValidObjIndex) {
            RevalidateObject(found);
            found->WriteShowsAlways(Item->ShowsAlways());
            err_num = ioRestored;
        } else if (!Item->ShowsAlways() || found->ShowsAlways()) {
            err_num = ioExists;
        } else {
            found->WriteShowsAlways(true);
            err_num = ioShown;
        }
        Item.reset();   // unlinks the duplicate from the parents it was given
        result = found;
    } else {
        // Raised first, LastValidObjIndex is itself the place of an appended object: it goes from
        // 4 to 5, and deleted objects at 5 to 7 move on to 6 to 8.
        ++LastValidObjIndex;
        const int pos = ins_pos < 0 ? LastValidObjIndex : ins_pos;
        result = Item.get();
        PlaceAt(std::move(Item), pos);
        err_num = ioInserted;
    }
    result->Redraw();
    IsDirty = true;
    return result;
}

// Appends without looking for an equal object. The whole list counts as valid afterwards,
// including any deleted object that stood in it.
TGeoObj* TGeoObjListe::AppendLoaded(std::unique_ptr<TGeoObj> Item)
{
    if (!Item)
        return nullptr;
    TGeoObj* GO = Item.get();
    PlaceAt(std::move(Item), Count());
    LastValidObjIndex = Count() - 1;
    return GO;
}

// Puts Item in the place of GO and returns GO to the caller, who then owns it. If GO is no member,
// Item itself comes back and nothing changes. Parent and child links are not carried over here.
std::unique_ptr<TGeoObj> TGeoObjListe::ReplaceLoaded(TGeoObj* GO, std::unique_ptr<TGeoObj> Item)
{
    if (!Item || !IsMember(GO))
        return Item;
    const int pos = IndexOf(GO);
    // GO leaves the number index while it still stands in the list, so that a number shared in a
    // damaged file passes to the other holder, never to Item.
    UnindexNumber(GO);
    m_members.remove(GO);
    TGeoObj* fresh = Item.get();
    fresh->ObjList = this;
    CountLinkWorkIn(*fresh, &m_workTally);
    std::unique_ptr<TGeoObj> gone = std::exchange(m_items[static_cast<size_t>(pos)], std::move(Item));
    GO->m_listIndex = -1;
    CountLinkWorkIn(*GO, nullptr);
    fresh->m_listIndex = pos;
    m_members.insert(fresh);
    if (m_namesBuilt) {
        if (UnindexName(GO, GO->FName) && fresh->FName != GO->FName)
            NameFreed(GO->FName);
        IndexName(fresh, fresh->FName);
    }
    IndexNumber(fresh);
    return gone;
}

// Moves an object behind the last of its parents: if C depends on A and B, the order C, A, B
// becomes A, B, C. Place i is looked at again after a move, because another object stands there
// now. Parents outside the list have place -1 and do not count.
void TGeoObjListe::SortObjects()
{
    int i = 0;
    int movesHere = 0;
    while (i < Count() - 1) {
        TGeoObj* GO = Items(i);
        int N = -1;
        for (int k = 0; k < GO->Parent.Count(); ++k) {
            TGeoObj* p = GO->Parent[k];
            const int pos = IndexOf(p);
            if (pos > i && pos > N && !GO->IsAncestorOf(p))
                N = pos;
        }
        // Each object can pass at most every other one; more moves at one place mean a cycle
        // that the ancestor guard did not see, and the walk goes on.
        if (N > i && movesHere <= Count()) {
            MoveObject(i, N);
            ++movesHere;
        } else {
            ++i;
            movesHere = 0;
        }
    }
}

void TGeoObjListe::LockAllImages()
{
    for (int i = 0; i <= LastValidObjIndex; ++i)
        if (IPicture* picture = AsPicture(Items(i)))
            picture->WriteIsLocked(true);
}

// ===== class table =====

const std::vector<TClassXMLType>& TGeoObjListe::ClassXMLTypeTable()
{
    // The order of the rows matters, because Get_ClassName takes the first one with a given XML
    // name. PointWDC belongs to TGXPoint and to the older TGCoordPt, so the newer class has to
    // stand first. FirstDeprecatedRow is the position of TGCoordPt, counted from 0, and must move
    // with every row inserted before it.
    static const std::vector<TClassXMLType> table = {
        {"TGPoint", "Point", true},
        {"TGVertexPt", "Vertex", true},
        {"TGXPoint", "PointWDC", true},
        {"TGLxLPt", "PointLXL", true},
        {"TGDoubleIntersection", "DoubleIntersection", true},
        {"TGQuadIntersection", "QuadIntersection", true},
        {"TGIntersectPt", "IntersectPoint", true},
        {"TGMiddlePt", "MidPoint", true},
        {"TGPol", "PolPoint", true},
        {"TGOrigin", "Origin", true},
        {"TGaugePoint", "UnityPoint", true},
        {"TGMappedPoint", "MappedPoint", true},
        {"TGShortLine", "Segment", true},
        {"TGVector", "Vector", true},
        {"TGHalfLine", "Ray", true},
        {"TGLongLine", "Line", true},
        {"TGBaseLine", "BasisLine", true},
        {"TGAxis", "Axis", true},
        {"TGXLine", "LineWDD", true},
        {"TGXRay", "RayWDD", true},
        {"TGSenkr", "Perpendicular", true},
        {"TGMSenkr", "PerpBisector", true},
        {"TGParall", "ParallelLine", true},
        {"TGWHalb", "Bisector", true},
        {"TGTangent", "Tangent", true},
        {"TGNormal", "Normal", true},
        {"TGPolare", "Polar", true},
        {"TGChordal", "Chordal", true},
        {"TGFixLine", "Stick", true},
        {"TGVergingLine", "VergingLine", false},
        {"TGMappedLine", "MappedLine", true},
        {"TGCircle", "Circle", true},
        {"TGCircle3P", "Circle3P", true},
        {"TGArc", "Arc", true},
        {"TGBaseCircle", "BasisCircle", true},
        {"TGXCircle", "CircleWDR", true},
        {"TGMappedCircle", "MappedCircle", true},
        {"TGName", "ObjectName", true},
        {"TGAngle", "Angle", true},
        {"TGAngleWidth", "MeasureAngle", true},
        {"TGDistLine", "MeasureDistance", true},
        {"TGAreaSize", "MeasureArea", true},
        {"TGNumberObj", "Number", true},
        {"TGTermObj", "Term", true},
        {"TGComment", "TextBox", true},
        {"TGLocLine", "Trace", true},
        {"TGOLLongLine", "LineTrace", false},
        {"TGOLCircle", "CircleTrace", false},
        {"TGOLConic", "ConicTrace", false},
        {"TGFunktion", "Graph", true},
        {"TGMappedLocLine", "MappedTrace", true},
        {"TGEnvelopLine", "Envelope", true},
        {"TGPolygon", "Polygon", true},
        {"TGRegPoly", "RegPoly", true},
        {"TGMappedRegPoly", "MappedRegPoly", true},
        {"TGConic", "Conic", true},
        {"TGEllipseF", "EllipseF", true},
        {"TGEllipseS", "EllipseS", true},
        {"TGEllipseK", "EllipseK", true},
        {"TGParabelF", "ParabelF", true},
        {"TGParabelT", "ParabelT", true},
        {"TGHyperbelF", "HyperbelF", true},
        {"TGHyperbelA", "HyperbelA", true},
        {"TGMappedConic", "MappedConic", true},
        {"TGArea", "Area", true},
        {"TGIntArea", "IntArea", true},
        {"TGRiemannArea", "RiemannArea", true},
        {"TGImage", "Picture", true},
        {"TGMappedImage", "MappedPicture", true},
        {"TGSetsquare", "Setsquare", false},
        {"TGSimiliarity", "Similiarity", true},
        {"TGAffinMapping", "AffineMapping", true},
        {"TGInversion", "Inversion", true},
        {"TGCheckControl", "CheckControl", false},
        {"TGObjGroup", "ObjGroup", false},
        {"TGCoordPt", "PointWDC", true},
        {"TGFixCircle", "CircleWDR", true},
        {"TGDirLine", "LineWDD", true},
        {"TGLot", "Perpendicular", true},
        {"TGMirrorPt", "MirroredPoint", false},
        {"TGMovedPt", "MovedPoint", false},
        {"TGRotatedPt", "RotatedPoint", false},
        {"TGStretchedPt", "StretchedPoint", false},
        {"TGMirrorLongLine", "MirroredLine", false},
        {"TGMirrorLine", "MirroredLine", false},
        {"TGMovedLongLine", "MovedLine", false},
        {"TGRotatedLongLine", "RotatedLine", false},
        {"TGStretchedLongLine", "StretchedLine", false},
        {"TGMirrorCircle", "MirroredCircle", false},
        {"TGMovedCircle", "MovedCircle", false},
        {"TGRotatedCircle", "RotatedCircle", false},
        {"TGStretchedCircle", "StretchedCircle", false},
    };
    return table;
}

namespace {
// Rows from here on are older classes, read only.
constexpr int FirstDeprecatedRow = 75;

const TClassXMLType* FindClassRow(const QString& className)
{
    for (const TClassXMLType& row : TGeoObjListe::ClassXMLTypeTable())
        if (className == QLatin1String(row.className))
            return &row;
    return nullptr;
}
} // namespace

QString TGeoObjListe::Get_XMLTypeName(const QString& Class_TypeName)
{
    const TClassXMLType* row = FindClassRow(Class_TypeName);
    return row ? QString::fromLatin1(row->xmlName) : QString();
}

QString TGeoObjListe::Get_ClassName(const QString& XML_TypeName, bool& IsDeprecated)
{
    const auto& table = ClassXMLTypeTable();
    for (size_t i = 0; i < table.size(); ++i)
        if (XML_TypeName == QLatin1String(table[i].xmlName)) {
            // LineWDD is found in its newer row first and gives false; MirroredLine stands only
            // among the older rows and gives true.
            IsDeprecated = static_cast<int>(i) >= FirstDeprecatedRow;
            return QString::fromLatin1(table[i].className);
        }
    IsDeprecated = false;
    return QString();
}

bool TGeoObjListe::SupportsAppletExport(const QString& ClassName)
{
    const TClassXMLType* row = FindClassRow(ClassName);
    // A class without a row counts as not exportable, so CanExport2PlanoraJ lists its objects as
    // exceptions.
    return row != nullptr && row->applet;
}

bool TGeoObjListe::CanExport2PlanoraJ(TObjPtrList& ExceptList)
{
    ExceptList.Clear();
    ResetAllMarks();
    for (const auto& item : Store())
        if (!SupportsAppletExport(item->ClassName()))
            ExceptList.Add(item.get());
    return ExceptList.IsEmpty();
}

// ===== queries =====

int TGeoObjListe::AnimationCtrlObjCount() const
{
    int n = 0;
    for (int i = 0; i <= LastValidObjIndex; ++i)
        if (Items(i)->IsA<TGParentObj>() && static_cast<const TGParentObj*>(Items(i))->CanControlAnimation())
            ++n;
    return n;
}

int TGeoObjListe::HiddenObjCount() const
{
    int n = 0;
    // Starting behind the coordinate system keeps a hidden origin or axis at the head of the list
    // out of the count.
    for (int i = CoSysCount(); i <= LastValidObjIndex; ++i)
        if (Items(i)->DataValid() && !Items(i)->IsVisible())
            ++n;
    return n;
}

int TGeoObjListe::MarkedObjCount() const
{
    int n = 0;
    for (int i = 0; i <= LastValidObjIndex; ++i)
        n += Items(i)->IsMarked() ? 1 : 0;
    return n;
}

int TGeoObjListe::GroupedObjCount() const
{
    int n = 0;
    for (int i = 0; i <= LastValidObjIndex; ++i)
        n += Items(i)->IsGrouped() ? 1 : 0;
    return n;
}

// The coordinate objects must stand at the head of the list without a gap, the origin first. An
// origin, two axes and two gauge points give 5, the largest answer; without an origin at place 0
// the answer is 0.
int TGeoObjListe::CoSysCount() const
{
    if (Count() == 0 || !Items(0)->IsKindOf("TGOrigin"))
        return 0;
    int n = 1;
    while (n < std::min(Count(), 5) && (Items(n)->IsKindOf("TGAxis") || Items(n)->IsKindOf("TGaugePoint")))
        ++n;
    return n;
}

bool TGeoObjListe::CoSysVisible() const
{
    return CoSysCount() >= 3 && Items(0)->IsVisible() && Items(1)->IsVisible() && Items(2)->IsVisible();
}

bool TGeoObjListe::CoSysInVisGroup() const
{
    for (int i = 0; i < std::min(CoSysCount(), 3); ++i)
        if (Items(i)->Groups() != 0)
            return true;
    return false;
}

bool TGeoObjListe::HasSetsquare(TGeoObj*& SQO) const
{
    SQO = nullptr;
    for (const auto& item : Store())
        if (item->IsExactlyNamed("TGSetsquare")) {
            SQO = item.get();
            return true;
        }
    return false;
}

// Repairs as well as tests: null children are deleted, so a second call may succeed where the
// first failed. Null parents are only reported, and only among the first three.
bool TGeoObjListe::LinksOkay()
{
    bool ok = true;
    for (const auto& item : Store()) {
        for (int k = 0; k < std::min(3, item->Parent.Count()); ++k)
            if (item->Parent[k] == nullptr)
                ok = false;
        for (int k = item->Children.Count() - 1; k >= 0; --k)
            if (item->Children[k] == nullptr) {
                item->Children.Delete(k);
                ok = false;
            }
    }
    return ok;
}

QStringList TGeoObjListe::CheckLinks() const
{
    QStringList faults;
    auto name = [](const TGeoObj* o) { return QStringLiteral("%1 (%2)").arg(o->Name()).arg(o->GeoNum()); };
    if (LastValidObjIndex < -1 || LastValidObjIndex >= Count())
        faults << QStringLiteral("LastValidObjIndex %1 outside the list of %2").arg(LastValidObjIndex).arg(Count());
    for (int i = 0; i < Count(); ++i) {
        const TGeoObj* o = Items(i);
        if (o->m_listIndex != i || o->ObjList != this)
            faults << QStringLiteral("%1: stale list index or drawing").arg(name(o));
        // For a number shared by several objects any holder will do, since the index keeps just
        // one.
        if (GetObj(o->GeoNum()) == nullptr)
            faults << QStringLiteral("%1: missing in the number index").arg(name(o));
        for (int k = 0; k < o->Parent.Count(); ++k) {
            const TGeoObj* p = o->Parent[k];
            if (p == nullptr) {
                faults << QStringLiteral("%1: unresolved parent entry").arg(name(o));
            } else if (!IsMember(p)) {
                faults << QStringLiteral("%1: parent is no member").arg(name(o));
            } else {
                // An exact locus is the child of its generator only (of none while deleted): its
                // other parents do not list it.
                const bool oneSided = o->IsExactlyNamed("TGLocLine") &&
                                      (k + 1 < o->Parent.Count() || i > LastValidObjIndex);
                if (!p->Children.Contains(o) && !oneSided)
                    faults << QStringLiteral("%1: parent %2 lacks the child link").arg(name(o), name(p));
                // A parent has to stand before its children, the order that SortObjects brings
                // about.
                if (p->m_listIndex >= i)
                    faults << QStringLiteral("%1: parent %2 stands behind it").arg(name(o), name(p));
            }
        }
        for (int k = 0; k < o->Children.Count(); ++k) {
            const TGeoObj* c = o->Children[k];
            if (c == nullptr || !IsMember(c))
                faults << QStringLiteral("%1: child is no member").arg(name(o));
            else if (!c->Parent.Contains(o))
                faults << QStringLiteral("%1: child %2 lacks the parent link").arg(name(o), name(c));
        }
    }
    for (int k = 0; k < DragList.Count(); ++k)
        if (!IsMember(DragList[k]))
            faults << QStringLiteral("drag list holds a non-member");
    return faults;
}

// ===== loading state =====

void TGeoObjListe::WriteIsLoading(bool Value)
{
    // Setting the present value again must not replace NameNumList, or a running load would lose
    // its suffix counters. The list exists only while loading, and GetUniqueName chooses its way
    // by that.
    if (Value == FIsLoading)
        return;
    FIsLoading = Value;
    if (Value)
        NameNumList = std::make_unique<TNameNumList>();
    else
        NameNumList.reset();
}

void TGeoObjListe::WriteNewLocLineStatus(int Value)
{
    if (Value == FNewLLStatus)
        return;
    // A negative value asks for the status that the settings imply: dynamic lines, style 0 and
    // standard curves give 1 + 2 + 0x8000 = 0x8003.
    if (Value < 0) {
        const GlobalSettings& set = Settings();
        Value = (set.LocLinesDynamic ? 1 : 0) + (set.DefLocLineStyle < 2 ? 2 : 0) +
                (set.LocLinesToStdCurves ? 0x8000 : 0);
    }
    FNewLLStatus = Value;
}

// ===== registration =====

void RegisterGeoClasses()
{
    RegisterModelTexts();
    ClassRegistry<TGeoObj>& reg = GeoClassRegistry();
    reg.Register<TGeoObj>();
}

} // namespace planora
