#pragma once
// The start-up of the engine, shared by the editor and the viewer: registers every object class by
// name and every subsystem's German texts, in the fixed order the units depend on. It must run
// before any drawing is created or read; calling it again changes nothing.
namespace planora {

void InitEngine();

} // namespace planora
