/*
 * Tracks long work in one state shared by the whole process: nesting depth, stop flag, reporting
 * service and functions put off until the end. Scopes raise and lower the depth; the scope that
 * begins the work chooses the service and opens its progress, and steps go to that service until
 * it answers false. When the depth is back at zero, the functions put off are posted to the event
 * loop. The state has no lock, so scopes and steps belong on one thread.
 */
#include "platform/LongWork.h"

#include "platform/PlatformTexts.h"
#include "platform/UiService.h"

#include <QPointer>

#include <utility>
#include <vector>

namespace planora {

namespace {

struct TWorkState {
    int depth = 0;
    bool stopped = false;
    TProgressService* ui = nullptr;   // the service the running work reports to, or none
    long long done = 0, total = 0;    // the last step's
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> afterwards;
};

TWorkState& State()
{
    static TWorkState state;
    return state;
}

void Post(const QPointer<QObject>& context, std::function<void()> fn)
{
    // The context may have died while fn waited; a dead one drops the call. Qt also discards the
    // queued call if the context goes before delivery.
    if (context)
        QMetaObject::invokeMethod(context.data(), std::move(fn), Qt::QueuedConnection);
}

TProgressService*& InstalledService()
{
    static TProgressService* installed = nullptr;
    return installed;
}

} // namespace

TProgressService* ProgressService()
{
    if (TProgressService* installed = InstalledService())
        return installed;
    return dynamic_cast<TProgressService*>(&Ui());
}

ProgressServiceGuard::ProgressServiceGuard(TProgressService& service) : m_previous(InstalledService())
{
    InstalledService() = &service;
}

ProgressServiceGuard::~ProgressServiceGuard() { InstalledService() = m_previous; }

QString LongWorkLabel(LongWorkKind kind)
{
    switch (kind) {
    case LongWorkKind::Load: return PlatformText(PT_PROGRESS_LOAD);
    case LongWorkKind::Update: return PlatformText(PT_PROGRESS_UPDATE);
    case LongWorkKind::Export: return PlatformText(PT_PROGRESS_EXPORT);
    case LongWorkKind::Print: return PlatformText(PT_PROGRESS_PRINT);
    case LongWorkKind::Copy: return PlatformText(PT_PROGRESS_COPY);
    }
    return {};
}

TLongWorkScope::TLongWorkScope(LongWorkKind kind, Start start)
{
    TWorkState& s = State();
    // Afresh inside work that was not stopped joins it like any other scope.
    const bool afresh = s.depth == 0 || (start == Start::Afresh && s.stopped);
    if (afresh) {
        m_began = true;
        m_outerStopped = s.stopped;
        m_outerUi = s.ui;
        s.stopped = false;
        s.ui = ProgressService();
    }
    ++s.depth;
    if (afresh && s.ui)
        s.ui->BeginProgress(LongWorkLabel(kind));
}

TLongWorkScope::~TLongWorkScope()
{
    TWorkState& s = State();
    --s.depth;
    // Scopes that only joined leave the progress and the stop flag alone, so a stop seen inside
    // them still holds for the loops around them.
    if (m_began) {
        // A stopped work's window went when it was stopped.
        if (!s.stopped && s.ui)
            s.ui->EndProgress();
        s.stopped = m_outerStopped;
        s.ui = m_outerUi;
    }
    if (s.depth == 0) {
        auto afterwards = std::move(s.afterwards);
        s.afterwards.clear();
        for (auto& [context, fn] : afterwards)
            Post(context, std::move(fn));
    }
}

bool LongWorkStep(long long done, long long total)
{
    TWorkState& s = State();
    if (s.depth == 0)
        return true;
    // The stop is final: EndProgress has already been called, so the service must get no further
    // step.
    if (s.stopped)
        return false;
    s.done = done;
    s.total = total;
    if (!s.ui || s.ui->ProgressStep(done, total))
        return true;
    s.stopped = true;
    s.ui->EndProgress();
    return false;
}

// Repeats the last numbers, which gives the service its turn without moving the progress.
bool LongWorkPoll() { return LongWorkStep(State().done, State().total); }

bool LongWorkStopped() { return State().depth > 0 && State().stopped; }

bool LongWorkRunning() { return State().depth > 0; }

void WhenNoLongWork(QObject* context, std::function<void()> fn)
{
    TWorkState& s = State();
    if (s.depth == 0)
        Post(QPointer<QObject>(context), std::move(fn));
    else
        s.afterwards.emplace_back(QPointer<QObject>(context), std::move(fn));
}

bool DeferWhileLongWork(QObject* context, std::function<void()> fn)
{
    if (!LongWorkRunning())
        return false;
    WhenNoLongWork(context, std::move(fn));
    return true;
}

} // namespace planora
