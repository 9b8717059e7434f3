#pragma once
// Work that may run long (reading a drawing, recomputing all of it, drawing a picture for export)
// reports its steps here, so that the user sees how far it is and can stop it. A scope marks the
// work; scopes inside it join it, so that a load that recomputes its objects is one piece of work
// with one progress window. The progress service (the Qt dialogs' UiService is one) shows nothing
// for about a second, then a modal window with "Abbrechen"; once the user stopped the work, every
// step answers false until the outermost scope ends, and each loop that polls leaves off at its
// next step.
//
// While work runs, nothing else may act on the drawing: the progress window lets only events run
// that are harmless, and whoever else would act (posted host messages, timer ticks, repaints that
// draw anew) waits for the end through LongWorkRunning and WhenNoLongWork.
#include <QObject>
#include <QString>

#include <functional>

namespace planora {

// What shows long work's progress, never nested: Begin when the work starts, a step per item,
// End when it ends or was stopped. Step answers whether to go on. The Qt service lets events run
// only from its steps, and Esc or "Abbrechen" in its window stops the work.
class TProgressService {
public:
    virtual ~TProgressService() = default;
    virtual void BeginProgress(const QString& label) = 0;
    [[nodiscard]] virtual bool ProgressStep(long long done, long long total) = 0;
    virtual void EndProgress() = 0;
};

// The service long work reports to: the one installed for a scope, else the process's UiService
// when it is one (the Qt service is), else none, and the work runs to its end unseen.
[[nodiscard]] TProgressService* ProgressService();

class ProgressServiceGuard {
public:
    explicit ProgressServiceGuard(TProgressService& service);
    ~ProgressServiceGuard();
    ProgressServiceGuard(const ProgressServiceGuard&) = delete;
    ProgressServiceGuard& operator=(const ProgressServiceGuard&) = delete;

private:
    TProgressService* m_previous;
};

enum class LongWorkKind { Load, Update, Export, Print, Copy };

// The progress window's German text for the kind of work.
[[nodiscard]] QString LongWorkLabel(LongWorkKind kind);

class TLongWorkScope {
public:
    // Join: inside running work, this scope is part of it. Afresh: the same, unless the work
    // around was stopped; then this scope is work of its own (the export's way back to the
    // screen's view must be computed even after the export was stopped).
    enum class Start { Join, Afresh };
    explicit TLongWorkScope(LongWorkKind kind, Start start = Start::Join);
    ~TLongWorkScope();
    TLongWorkScope(const TLongWorkScope&) = delete;
    TLongWorkScope& operator=(const TLongWorkScope&) = delete;

private:
    bool m_began = false;        // this scope began the work it belongs to
    bool m_outerStopped = false; // Afresh inside stopped work: the outer work's state comes back
    TProgressService* m_outerUi = nullptr;
};

// One step of the running work: done of total items of the current pass. False once the user
// stopped the work; true when no work runs.
[[nodiscard]] bool LongWorkStep(long long done, long long total);
// A step inside the item the last step reported (a long curve's pieces as it paints): the progress
// stays where it is. False once the user stopped the work; true when no work runs.
[[nodiscard]] bool LongWorkPoll();
// Whether the running work was stopped (false when none runs).
[[nodiscard]] bool LongWorkStopped();
// Whether work runs.
[[nodiscard]] bool LongWorkRunning();
// Runs fn from the event loop once the running work has ended, in the order asked, and only while
// context lives; with no work running it is posted at once.
void WhenNoLongWork(QObject* context, std::function<void()> fn);
// For an event handler that acts on the drawing: while work runs, fn waits for its end
// (WhenNoLongWork) and the answer is true; with none running, false, and the caller goes on.
[[nodiscard]] bool DeferWhileLongWork(QObject* context, std::function<void()> fn);

} // namespace planora
