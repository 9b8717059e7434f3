#pragma once
// TMakroCmd: one step of a macro. It stands for one object of the recorded construction: the
// object's number where it was recorded, its role (the step type), a prototype of it that belongs
// to no drawing (parents as numbers), and during a replay the object of the target drawing that
// stands for it.
#include "model/GeoObj.h"

#include <memory>
#include <vector>
#include <pugixml.hpp>

namespace planora {

class TLegacyReader;
class TValueReader;

// Step types.
inline constexpr int mcBound = -1;    // coordinate-system object or defining point of a start object
inline constexpr int mcStart = 0;     // given by the user at a replay
inline constexpr int mcAuxiliary = 1; // made hidden
inline constexpr int mcTarget = 2;    // made visible

// What a replay changed on objects that were there before it, so that a roll-back gives it back.
struct TMacroRunJournal {
    std::vector<TGeoObj*> shown;      // merged objects that the run made visible
    std::vector<TGeoObj*> restored;   // deleted objects that an insertion brought back
};

class TMakroCmd {
public:
    // The step for GO: number iNewGeoNum when it is at least 1, else GO's number. A legacy double
    // point becomes a double-intersection prototype of its first two parents.
    TMakroCmd(const TGeoObj* GO, int iCmdType, int iNewGeoNum);
    // A step around a prototype that was read (its number becomes OldNum).
    TMakroCmd(int iCmdType, std::unique_ptr<TGeoObj> ProtoTyp);
    ~TMakroCmd();
    TMakroCmd(const TMakroCmd&) = delete;
    TMakroCmd& operator=(const TMakroCmd&) = delete;

    // The step of a "cmd" element: "cmd_type" and the prototype from its first element child.
    // Throws on a bad type, a missing or unknown prototype element.
    [[nodiscard]] static std::unique_ptr<TMakroCmd> CreateFromDomData(TGeoObjListe* iObjList,
                                                                      const pugi::xml_node& DE);
    // The oldest binary step (tag 146, 16-bit numbers, a value or term for the codes that carry
    // one). The prototype carries the step's old number. Throws EStreamError on a wrong tag, a
    // short record or broken term bytes.
    [[nodiscard]] static std::unique_ptr<TMakroCmd> Load(TGeoObjListe* iDrawing, TLegacyReader& S);
    // The component-stream step: old number, type, class name and the class's record. A name that
    // is no drawing class reading legacy records throws EStreamError.
    [[nodiscard]] static std::unique_ptr<TMakroCmd> Load32(TGeoObjListe* iDrawing, TValueReader& R);
    // Appends the "cmd" element to parent; false (nothing appended) when the prototype writes no
    // element.
    bool CreateCmdNode(pugi::xml_node parent) const;

    [[nodiscard]] int OldNum() const noexcept { return FOldNum; }
    [[nodiscard]] int CmdType() const noexcept { return FCmdType; }
    void SetCmdType(int t) noexcept { FCmdType = t; }
    [[nodiscard]] TGeoObj* pNewObj() const noexcept { return FNewObj; }
    void SetNewObj(TGeoObj* GO) noexcept { FNewObj = GO; }
    [[nodiscard]] const TGeoObj* ProtoTyp() const noexcept { return FProtoTyp.get(); }
    // Puts P in place of the prototype, which is released.
    void ReplaceProtoTyp(std::unique_ptr<TGeoObj> P);
    [[nodiscard]] const ClassInfo& ObjType() const noexcept { return FProtoTyp->GetClassInfo(); }
    // The input kind a start step expects: 93 slider, 51 polygon, 49 circle, 39 straight line, 37
    // segment, 29 point, else -1.
    [[nodiscard]] int ExpType() const;

    // Makes the step's object in targetList (macro MakroNum, this step MaCmdNum) with the extras
    // of its class; what it changes on objects that were there goes into journal. Always 0; a
    // failure throws (the run rolls back).
    int ExecuteMC(TGeoObjListe& targetList, int MakroNum, int MaCmdNum, TMacroRunJournal& journal);

private:
    int FOldNum = 0;
    int FCmdType = 0;
    TGeoObj* FNewObj = nullptr;   // not owned
    std::unique_ptr<TGeoObj> FProtoTyp;

    // Inserts GO with the step's visibility rule and returns what stands for it.
    TGeoObj* Insert(TGeoObjListe& list, std::unique_ptr<TGeoObj> GO, bool visible, TMacroRunJournal& journal);
    void MakePolygonSides(TGeoObjListe& list, TGeoObj* poly, bool visible, TMacroRunJournal& journal);
    void MakeRegPolySides(TGeoObjListe& list, TGeoObj* poly, bool visible, TMacroRunJournal& journal);
    void ShowAreaSides(TGeoObjListe& list, TGeoObj* area, TMacroRunJournal& journal);
};

} // namespace planora
