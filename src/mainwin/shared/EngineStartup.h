#pragma once
// The start-up of the engine, shared by the editor and the viewer: registers every object class by
// name and every subsystem's German texts, in the fixed order the units depend on. It must run
// before any drawing is created or read; calling it again changes nothing.
namespace planora {

void InitEngine();

// The user interface's numbers take the system's decimal separator (a comma in German), in the
// editor and in the viewer alike; files keep their "." through their readers' and writers' guards.
void UseSystemDecimalSeparator();

} // namespace planora
