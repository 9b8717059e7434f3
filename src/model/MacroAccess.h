#pragma once
// What drawing objects ask of the macros of their drawing while a macro is recorded or run. The
// macro classes live above the model; the drawing holds its macro list through TMacroListBase and
// the objects reach a macro only through IMacroSteps.
#include <QString>

#include <functional>

namespace planora {

class TGeoObj;

// One macro as the objects' own registration and binding code sees it.
class IMacroSteps {
public:
    virtual ~IMacroSteps() = default;
    // Recording: a step of type iCmdType for GO (merged into a step of the same number).
    virtual void AddStepFor(const TGeoObj* GO, int iCmdType) = 0;
    // Recording: a bound step for a coordinate-system object at the front of the macro.
    virtual void InsertFrontStepFor(const TGeoObj* GO) = 0;
    [[nodiscard]] virtual int Status() const = 0;
    virtual void SetStatus(int status) = 0;
    // Replay: the prototype of step CmdNum (null outside the list).
    [[nodiscard]] virtual const TGeoObj* StepProtoTyp(int CmdNum) const = 0;
    // Replay: step CmdNum stands for GO from now on.
    virtual void BindStep(int CmdNum, TGeoObj* GO) = 0;
    // Replay: every bound step (type -1) with the recorded number OldNum stands for the object
    // Provide gives, unless a start object bound it already; Provide is asked only then, once.
    virtual void BindDefiningPoint(int OldNum, const std::function<TGeoObj*()>& Provide) = 0;
    // Replay: the object that stands for the recorded number (null when none).
    [[nodiscard]] virtual TGeoObj* NewObjOf(int OldNum) const = 0;
};

// The drawing's macro list (TMakroList).
class TMacroListBase {
public:
    virtual ~TMacroListBase() = default;
    [[nodiscard]] virtual int MacroCount() const = 0;
    // Null outside the list.
    [[nodiscard]] virtual IMacroSteps* MacroSteps(int index) = 0;
    [[nodiscard]] IMacroSteps* LastMacroSteps() { return MacroCount() > 0 ? MacroSteps(MacroCount() - 1) : nullptr; }
};

} // namespace planora
