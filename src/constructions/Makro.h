#pragma once
// TMakro: a recorded construction that can be replayed on other start objects; a list of steps
// (TMakroCmd) in the order: bound steps of the coordinate system, start steps each after the
// bound steps of its defining points, auxiliary and target steps each after its parents.
// TMakroList: the drawing's macros (the drawing owns it as its MakroList).
#include "constructions/MakroCmd.h"
#include "model/MacroAccess.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <unordered_map>
#include <vector>
#include <pugixml.hpp>

namespace planora {

class TGeoObjListe;
class TLegacyReader;
class TValueReader;

// Status codes.
inline constexpr int msNotDerivable = -1;
inline constexpr int msStartIsTarget = -2;
inline constexpr int msRunFailed = -3;
inline constexpr int msTermFailed = -4;
inline constexpr int msVertexCount = -5;
inline constexpr int msNoStart = -6;
inline constexpr int msNoTarget = -7;
inline constexpr int msBadStart = -8;

class TMakro final : public IMacroSteps {
public:
    TMakro(TGeoObjListe* iObjList, const QString& iName, const QString& iHelpText);
    ~TMakro() override;
    TMakro(const TMakro&) = delete;
    TMakro& operator=(const TMakro&) = delete;

    // The macro of a "macro" element (or a macro file's root): "name", "helptext" and the "cmd"
    // elements of "cmd_list". Throws when "name" is missing or a step cannot be read.
    [[nodiscard]] static std::unique_ptr<TMakro> CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE);
    // The oldest binary macro (behind the file's tag 145): name, help text, status and the steps;
    // a negative step count reads none, and reading stops at the end of the data. FilePath :=
    // FileName. Both binary forms have their legacy prototypes replaced (ConvertOldObjects) and
    // throw EStreamError when a step cannot be read or the steps fail CheckSteps.
    [[nodiscard]] static std::unique_ptr<TMakro> Load(TGeoObjListe* iObjList, TLegacyReader& S,
                                                      const QString& FileName);
    // The component-stream macro: name, help text, status, then the steps up to the list's end.
    [[nodiscard]] static std::unique_ptr<TMakro> Load32(TGeoObjListe* iObjList, TValueReader& R);
    // Replaces the prototypes of legacy double and second points by a double intersection and its
    // intersection points; WarnLevel says which were found, and a converted macro forgets its file.
    void ConvertOldObjects();
    // Why the steps cannot make a macro its readers take (empty when they can), and the same as
    // EStreamError: the one check of the XML reader and both binary readers.
    [[nodiscard]] QString StepsFault() const;
    void CheckSteps() const;
    // Appends "cmd_list" with one "cmd" per step to parent. When the steps fail StepsFault or a
    // step cannot be written nothing is appended, the result is false and error says why.
    bool CreateCmdsNode(pugi::xml_node parent, QString* error = nullptr);

    // --- steps ---
    [[nodiscard]] int Count() const noexcept { return static_cast<int>(m_cmds.size()); }
    [[nodiscard]] TMakroCmd* Cmd(int i) const { return m_cmds[static_cast<size_t>(i)].get(); }
    // The first step with that recorded number; null when none.
    [[nodiscard]] TMakroCmd* CmdOfNum(int num) const;
    [[nodiscard]] TMakroCmd* GetMakroCmdWithProtoTypeId(int n) const { return CmdOfNum(n); }
    [[nodiscard]] bool ObjAlreadyRegistered(const TGeoObj* ARO) const;

    // --- recording ---
    void RegisterStartObj(TGeoObj* GO);
    void RegisterTargetObj(TGeoObj* GO);
    // A step of a number that has one raises that step's type to the higher one and is dropped.
    void AddCmd(std::unique_ptr<TMakroCmd> NewCmd);
    [[nodiscard]] bool NewMakroIsOkay();

    // --- replay ---
    void Reset(TGeoObjListe* iObjList);
    // The first start step that has no object yet (its index in CmdNum); null when all are bound.
    // The search goes on from the step it found last, so binding the inputs one by one is linear;
    // Reset, BindStep with null and the roll-back of a run start it again from the front.
    [[nodiscard]] TMakroCmd* GetMakroCmd4Input(int* CmdNum = nullptr) const;
    void RunIt(int MakroNum);
    [[nodiscard]] TGeoObj* GetNewObj(int iOldNum) const;
    // The status's message in an error box (nothing for status 0 and above).
    void ShowErrorMsg(int MaCmdNum) const;
    // The message of a status, for MaCmdNum's counts with -5; empty for 0 and above.
    [[nodiscard]] QString ErrorText(int MaCmdNum) const;
    // A readable line per step.
    void GetCmdList(QStringList& SL) const;

    // --- IMacroSteps ---
    void AddStepFor(const TGeoObj* GO, int iCmdType) override;
    void InsertFrontStepFor(const TGeoObj* GO) override;
    [[nodiscard]] int Status() const override { return MakroStatus; }
    void SetStatus(int status) override { MakroStatus = status; }
    [[nodiscard]] const TGeoObj* StepProtoTyp(int CmdNum) const override;
    void BindStep(int CmdNum, TGeoObj* GO) override;
    void BindDefiningPoint(int OldNum, const std::function<TGeoObj*()>& Provide) override;
    [[nodiscard]] TGeoObj* NewObjOf(int OldNum) const override { return GetNewObj(OldNum); }

    TGeoObjListe* ObjList = nullptr;
    int WarnLevel = 0;
    QString Name;
    QString HelpText;
    QString FilePath;
    bool NotYetSaved = true;
    int MakroStatus = 0;

private:
    std::vector<std::unique_ptr<TMakroCmd>> m_cmds;
    std::unordered_map<int, TMakroCmd*> m_byNum;   // the first step of each recorded number
    // The earliest start object in drawing order, by number (0: none).
    int m_firstStartNum = 0;
    // Whether two steps have the same recorded number (only a damaged or converted file gives
    // that); then a number's steps are searched in the list.
    bool m_numsRepeat = false;
    // No start step before this one lacks its object.
    mutable size_t m_inputFrom = 0;

    void Append(std::unique_ptr<TMakroCmd> cmd);
    void InsertFront(std::unique_ptr<TMakroCmd> cmd);
    void InsertAt(int index, std::unique_ptr<TMakroCmd> cmd);
    [[nodiscard]] int HighestStepNum() const;
    void WalkTarget(TGeoObj* GO, int walkType);
    [[nodiscard]] bool StandsBeforeFirstStart(const TGeoObj* GO) const;
    [[nodiscard]] bool ResultIsValid() const;
    void BindCoordSysSteps();
    void RollBack(int L, const TMacroRunJournal& journal, int firstRunStep);
};

class TMakroList final : public TMacroListBase {
public:
    [[nodiscard]] int Count() const noexcept { return static_cast<int>(m_macros.size()); }
    [[nodiscard]] TMakro* Items(int i) const { return m_macros[static_cast<size_t>(i)].get(); }
    [[nodiscard]] TMakro* Last() const { return m_macros.empty() ? nullptr : m_macros.back().get(); }
    TMakro* Add(std::unique_ptr<TMakro> M);
    // An index outside the list does nothing.
    void DeleteMakro(int nr);
    void Clear();

    [[nodiscard]] int MacroCount() const override { return Count(); }
    [[nodiscard]] IMacroSteps* MacroSteps(int index) override
    {
        return index >= 0 && index < Count() ? Items(index) : nullptr;
    }

private:
    std::vector<std::unique_ptr<TMakro>> m_macros;
};

// The drawing's macro list, made on first use.
[[nodiscard]] TMakroList& MakroListOf(TGeoObjListe& Drawing);

// Registers the status texts and installs how terms of a run find the run's objects.
void RegisterMakroUnit();

} // namespace planora
