#include "math/TermNode.h"
#include "math/TermLimits.h"
#include "math/TermWeights.h"

#include "math/BoolTerm.h"
#include "math/TermTree.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace planora {

TKnoten* TKnoten::Init4Int(std::uint8_t iToken, int i0, int i1, int i2, int i3, TKnoten* iLeft,
                           TKnoten* iRight)
{
    return WithBits(iToken, Pack4Int(i0, i1, i2, i3), iLeft, iRight);
}

TKnoten* TKnoten::WithBits(std::uint8_t iToken, std::uint64_t iBits, TKnoten* iLeft, TKnoten* iRight)
{
    auto* n = new TKnoten();
    n->token = iToken;
    n->bits = iBits;
    n->left_ch = iLeft;
    n->right_ch = iRight;
    return n;
}

namespace {

// Hands the plain children of n to pending and clears them; if and comparison nodes keep theirs,
// which their destructor frees as the objects they are.
void TakePlainChildren(TKnoten& n, std::vector<TKnoten*>& pending)
{
    if (n.token == tkIf || n.HoldsTerms())
        return;
    for (TKnoten** child : {&n.left_ch, &n.right_ch})
        if (*child != nullptr) {
            pending.push_back(*child);
            *child = nullptr;
        }
}

} // namespace

TKnoten::~TKnoten()
{
    if (token == tkIf) {
        delete condition();
        delete right_ch;               // the holder node frees both branch terms
        return;
    }
    if (HoldsTerms()) {
        delete leftTerm();
        delete rightTerm();
        return;
    }
    // Freed from a list rather than by recursion: a chain of operators is as high as it is long.
    std::vector<TKnoten*> pending;
    TakePlainChildren(*this, pending);
    while (!pending.empty()) {
        TKnoten* n = pending.back();
        pending.pop_back();
        TakePlainChildren(*n, pending);
        delete n;
    }
}

namespace {
// The nodes a walk steps on below n: the nested terms' trees in place of the if-node's condition
// and of a holder's terms.
void NodesBelow(const TKnoten* n, const TKnoten* (&below)[2]) noexcept
{
    below[0] = n->left_ch;
    below[1] = n->right_ch;
    if (n->token == tkIf) {
        below[0] = n->condition() != nullptr ? n->condition()->Tree() : nullptr;
    } else if (n->HoldsTerms()) {
        below[0] = n->leftTerm() != nullptr ? n->leftTerm()->baum : nullptr;
        below[1] = n->rightTerm() != nullptr ? n->rightTerm()->baum : nullptr;
    }
}
} // namespace

int TermTreeHeight(const TKnoten* node, int limit)
{
    int highest = 0;
    std::vector<std::pair<const TKnoten*, int>> pending;
    if (node != nullptr)
        pending.emplace_back(node, 1);
    while (!pending.empty() && highest <= limit) {
        const auto [n, level] = pending.back();
        pending.pop_back();
        highest = std::max(highest, level);
        const TKnoten* below[2];
        NodesBelow(n, below);
        for (const TKnoten* child : below)
            if (child != nullptr)
                pending.emplace_back(child, level + 1);
    }
    return std::min(highest, limit + 1);
}

namespace {
// Calls visit for every node of the tree below node, nested terms counted along, on a stack of
// its own; below a node for which skipSecond holds, its second link is left out.
template <class Visit, class SkipSecond>
void ForEachNode(const TKnoten* node, Visit&& visit, SkipSecond&& skipSecond)
{
    std::vector<const TKnoten*> pending;
    if (node != nullptr)
        pending.push_back(node);
    while (!pending.empty()) {
        const TKnoten* n = pending.back();
        pending.pop_back();
        visit(*n);
        const TKnoten* below[2];
        NodesBelow(n, below);
        if (skipSecond(*n))
            below[1] = nullptr;
        for (const TKnoten* child : below)
            if (child != nullptr)
                pending.push_back(child);
    }
}

template <class Visit>
void ForEachNode(const TKnoten* node, Visit&& visit)
{
    ForEachNode(node, visit, [](const TKnoten&) { return false; });
}
} // namespace

std::int64_t TermNodeCount(const TKnoten* node)
{
    std::int64_t count = 0;
    ForEachNode(node, [&](const TKnoten&) { ++count; });
    return std::max<std::int64_t>(count, 1);
}

namespace {
// The weight table by token, built once: every compile of a term asks it for each node.
constexpr std::array<std::int16_t, 256> TokenUnits = [] {
    std::array<std::int16_t, 256> units{};
    units.fill(-1);
    for (const TokenCost& t : TokenCosts)
        units[t.token] = std::int16_t(UnitsOf(t.cost));
    return units;
}();
} // namespace

int NodeWork(std::uint8_t token, bool compiled) noexcept
{
    const int walked = UnitsOf(TermCost::WalkedNode);
    const int units = TokenUnits[token];
    if (units < 0)   // no token of the language: the walk stops at it with a fault
        return walked;
    return compiled ? units : units + walked;
}

std::int64_t TermWork(const TKnoten* node, bool compiled)
{
    // The branch terms of if( ) are left out: only the branch that runs is charged, when it runs.
    std::int64_t work = WorkPerEvaluation;
    ForEachNode(node, [&](const TKnoten& n) { work += NodeWork(n.token, compiled); },
                [](const TKnoten& n) { return n.token == tkIf; });
    return work;
}

void FreeNodes(TKnoten* node)
{
    delete node;
}

void TKnoten::Read4Int(int& n0, int& n1, int& n2, int& n3) const noexcept
{
    n0 = GetVInt(0);
    n1 = GetVInt(1);
    n2 = GetVInt(2);
    n3 = GetVInt(3);
}

static bool SameTerms(const TTBaum* a, const TTBaum* b)
{
    if (a == nullptr || b == nullptr)
        return a == b;
    return (a->baum == nullptr) ? b->baum == nullptr : a->baum->IsEqual(b->baum);
}

bool TKnoten::IsEqual(const TKnoten* kn) const
{
    if (kn == nullptr || kn->token != token || kn->bits != bits)
        return false;
    if (token == tkIf) {
        const TBoolBaum* c1 = condition();
        const TBoolBaum* c2 = kn->condition();
        if ((c1 == nullptr) != (c2 == nullptr))
            return false;
        if (c1 != nullptr && !(c1->Tree() == nullptr ? c2->Tree() == nullptr : c1->Tree()->IsEqual(c2->Tree())))
            return false;
        return right_ch == nullptr ? kn->right_ch == nullptr : right_ch->IsEqual(kn->right_ch);
    }
    if (HoldsTerms())
        return SameTerms(leftTerm(), kn->leftTerm()) && SameTerms(rightTerm(), kn->rightTerm());
    const bool leftSame = left_ch == nullptr ? kn->left_ch == nullptr : left_ch->IsEqual(kn->left_ch);
    return leftSame && (right_ch == nullptr ? kn->right_ch == nullptr : right_ch->IsEqual(kn->right_ch));
}

void TKnoten::SwitchChildren() noexcept
{
    std::swap(left_ch, right_ch);
}

void TKnoten::OverwriteWith(TKnoten*& keep, TKnoten*& drop)
{
    if (keep == nullptr)
        return;
    TKnoten* child = keep;
    TKnoten* other = drop;
    keep = nullptr;
    drop = nullptr;
    delete other;
    token = child->token;
    bits = child->bits;
    left_ch = child->left_ch;
    right_ch = child->right_ch;
    child->left_ch = nullptr;
    child->right_ch = nullptr;
    child->token = tkNumber;
    delete child;
}

void TKnoten::OverwriteWithLeftChild()
{
    OverwriteWith(left_ch, right_ch);
}

void TKnoten::OverwriteWithRightChild()
{
    OverwriteWith(right_ch, left_ch);
}

static TTBaum* CopyTerm(const TTBaum* t)
{
    if (t == nullptr)
        return nullptr;
    auto* c = new TTBaum(t->Drawing, t->AngleMode());
    c->CopyFrom(*t);
    c->Drawing = t->Drawing;
    return c;
}

TKnoten* CopyNodes(const TKnoten* node)
{
    if (node == nullptr)
        return nullptr;
    TKnoten* c = TKnoten::WithBits(node->token, node->bits);
    if (node->token == tkIf) {
        c->setCondition(node->condition() ? node->condition()->Clone() : nullptr);
        c->right_ch = CopyNodes(node->right_ch);
    } else if (node->HoldsTerms()) {
        c->setTerms(CopyTerm(node->leftTerm()), CopyTerm(node->rightTerm()));
    } else {
        c->left_ch = CopyNodes(node->left_ch);
        c->right_ch = CopyNodes(node->right_ch);
    }
    return c;
}

} // namespace planora
