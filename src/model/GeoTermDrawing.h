#pragma once
// TGeoTermDrawing: the drawing (TGeoObjListe) as the term engine sees it. Every lookup goes through
// the drawing's number index; class tests go by class name, so that classes built above the model
// (points, measurements, number objects) answer once they exist without the model including them.
//
// d( ) and w( ) need hidden measurements, whose classes live above the model: their units install
// a factory here. Without a factory the insertion answers 0 and the term is not valid.
#include "math/TermDrawing.h"

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace planora {

class TGeoObj;
class TGeoObjListe;
struct ClassInfo;

// Each factory makes the invisible measurement (not inserted); the drawing inserts it.
using HiddenDistFactory = std::unique_ptr<TGeoObj> (*)(TGeoObjListe& list, TGeoObj* p1, TGeoObj* p2);
using HiddenAngleFactory = std::unique_ptr<TGeoObj> (*)(TGeoObjListe& list, TGeoObj* a, TGeoObj* vertex, TGeoObj* c);
using HiddenAngleWidthFactory = std::unique_ptr<TGeoObj> (*)(TGeoObjListe& list, TGeoObj* angle);

void SetHiddenDistFactory(HiddenDistFactory f);
void SetHiddenAngleFactory(HiddenAngleFactory f);
void SetHiddenAngleWidthFactory(HiddenAngleWidthFactory f);

// The line predicates of conditions (parall, ortho, incid) need the line classes; the primitives
// install them. Without them every predicate answers false.
struct TermLinePredicates {
    bool (*liesParallel)(const TGeoObj* line, const TGeoObj* other) = nullptr;
    bool (*liesParallelTo)(const TGeoObj* line, const TGeoObj* p1, const TGeoObj* p2) = nullptr;
    bool (*liesOrthogonal)(const TGeoObj* line, const TGeoObj* other) = nullptr;
    bool (*liesOrthogonalTo)(const TGeoObj* line, const TGeoObj* p1, const TGeoObj* p2) = nullptr;
    bool (*includes)(const TGeoObj* line, double x, double y) = nullptr;
};
void SetTermLinePredicates(const TermLinePredicates& p);

// Macro runs: the macro list lives above the model; it installs how a run's objects are found.
// Without it no recorded number resolves (the term then does not compile) and statuses are dropped.
struct TermMacroAccess {
    TGeoObj* (*newObj)(const TGeoObjListe& list, int makNum, int recordedNum) = nullptr;
    void (*setStatus)(TGeoObjListe& list, int makNum, int status) = nullptr;
};
void SetTermMacroAccess(const TermMacroAccess& access);

// The class name that each term kind tests ("TGPoint" for TermObjKind::Point ...).
[[nodiscard]] const char* TermKindClassName(TermObjKind kind) noexcept;

class TGeoTermDrawing final : public TermDrawing {
public:
    explicit TGeoTermDrawing(TGeoObjListe& list) noexcept : m_list(list) {}

    [[nodiscard]] TGeoObjListe& List() const noexcept { return m_list; }

    [[nodiscard]] int LastValidObjIndex() const override;
    [[nodiscard]] TGeoObj* ObjAt(int index) const override;
    [[nodiscard]] TGeoObj* GetObj(int num) const override;
    [[nodiscard]] TGeoObj* GetValidObj(int num) const override;
    [[nodiscard]] TGeoObj* GetGeoObjByName(const QString& name) const override;
    // Through the drawing's name index.
    [[nodiscard]] TGeoObj* FindNamedObjWhere(const QString& name,
                                             const std::function<bool(const TGeoObj*)>& fits) const override;

    [[nodiscard]] int ObjNum(const TGeoObj* obj) const override;
    [[nodiscard]] QString ReadName(const TGeoObj* obj) const override;
    [[nodiscard]] QString GetFormattedName(const TGeoObj* obj) const override;
    [[nodiscard]] bool IsKind(const TGeoObj* obj, TermObjKind kind) const override;
    [[nodiscard]] bool ReadDataValid(const TGeoObj* obj) const override;
    [[nodiscard]] double GetValue(const TGeoObj* obj, TermValueSel sel) const override;
    [[nodiscard]] int ParentCount(const TGeoObj* obj) const override;
    [[nodiscard]] TGeoObj* Parent(const TGeoObj* obj, int i) const override;
    [[nodiscard]] bool IsAncestorOf(const TGeoObj* ancestor, const TGeoObj* obj) const override;
    void BecomesChildOf(TGeoObj* child, TGeoObj* parent) override;
    void Stops2BeChildOf(TGeoObj* child, TGeoObj* parent) override;
    [[nodiscard]] bool ReadObjectValue(int num, std::uint32_t kinds, bool needsValid, TermValueSel sel,
                                       double& v) const override;
    [[nodiscard]] double ValidObjectValue(int num, std::uint32_t kinds, TermValueSel sel) const override;
    [[nodiscard]] bool IsEstimated(const TGeoObj* termObj) const override;
    [[nodiscard]] bool GetDerivationValue(const TGeoObj* func, double x, int n, double& y) const override;

    [[nodiscard]] bool LiesParallel(const TGeoObj* line, const TGeoObj* other) const override;
    [[nodiscard]] bool LiesParallel(const TGeoObj* line, const TGeoObj* p1, const TGeoObj* p2) const override;
    [[nodiscard]] bool LiesOrthogonal(const TGeoObj* line, const TGeoObj* other) const override;
    [[nodiscard]] bool LiesOrthogonal(const TGeoObj* line, const TGeoObj* p1, const TGeoObj* p2) const override;
    [[nodiscard]] bool Includes(const TGeoObj* line, double x, double y) const override;

    int InsertDistMeasurement(int p1, int p2) override;
    int InsertAngle(int a, int vertex, int c) override;
    int FindOrInsertAngleWidth(int angle) override;
    bool RemoveUnusedHidden(int num) override;

    [[nodiscard]] bool IsOldDegRadProblemVersion() const override;
    void IncOldAngleTermCount() override;
    [[nodiscard]] TGeoObj* MacroNewObj(int makNum, int recordedNum) const override;
    void SetMacroStatus(int makNum, int status) override;

private:
    friend class TGeoObjListe;
    TGeoObjListe& m_list;
    // While a read's record closes: what the terms kept name, never removed.
    std::unordered_set<const TGeoObj*> m_named;
    // The kinds that depend on the class alone, found once per class (terms ask on every evaluation).
    mutable std::unordered_map<const ClassInfo*, std::uint32_t> m_kindCache;
    mutable const ClassInfo* m_lastClass = nullptr;
    mutable std::uint32_t m_lastBits = 0;
    [[nodiscard]] std::uint32_t ClassKinds(const TGeoObj* obj) const;
    // Objects by number as the evaluator last found them, with their class kinds; dropped as a whole
    // when the drawing's number index changes (IndexGeneration).
    struct CachedRef {
        int num = 0;
        TGeoObj* obj = nullptr;
        std::uint32_t kinds = 0;
    };
    static constexpr int RefCacheSize = 64;
    mutable std::array<CachedRef, RefCacheSize> m_refCache{};
    mutable std::uint64_t m_refGeneration = ~std::uint64_t{0};
    // The slot of num when it holds a found object of the current index, else nil.
    [[nodiscard]] const CachedRef* Remembered(int num) const;
    // The same, looking num up when it is not remembered.
    [[nodiscard]] const CachedRef* CachedObj(int num) const;
    void Refill(CachedRef& slot, int num) const;
    // The remembered object when it is live and of one of kinds (0: any), else nil.
    [[nodiscard]] const TGeoObj* LiveOfKinds(const CachedRef* ref, std::uint32_t kinds) const;
    // Inserts a hidden measurement and answers the number of the object that stands for it.
    int InsertHidden(std::unique_ptr<TGeoObj> obj);
};

} // namespace planora
