#include "mainwin/CommandExecutor.h"

#include "model/GeoObjListe.h"
#include "platform/Errors.h"

namespace planora {

TCommandExecutor::TCommandExecutor(TCommandExecutorHost& host, TCommandMode& mode) : m_host(host), m_mode(mode) {}

void TCommandExecutor::ExecuteCommand() {}
void TCommandExecutor::ReportError(int, const QString&) {}

TGeoObjListe& TCommandExecutor::Drawing()
{
    TGeoObjListe* drawing = m_host.ExecDrawing();
    GEO_ASSERT(drawing != nullptr, "Executor", "No drawing!");
    return *drawing;
}

TGeoObj* TCommandExecutor::Input(int i) const { return i >= 0 && i < m_mode.Start.Count() ? m_mode.Start[i] : nullptr; }
int TCommandExecutor::InputCount() const { return m_mode.Start.Count(); }

TGeoObj* TCommandExecutor::Insert(std::unique_ptr<TGeoObj> obj) { return InsertKeepCode(std::move(obj), ErrorCode); }
TGeoObj* TCommandExecutor::InsertKeepCode(std::unique_ptr<TGeoObj> obj, int& code) { return Drawing().InsertObject(std::move(obj), code); }

void RegisterCommandExecutorTexts() {}

} // namespace planora
