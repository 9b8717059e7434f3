#pragma once
// How long a test waits for another process (a child run, a window manager and its X server, a web
// engine, an outside reader) before it calls the wait a hang. Every such wait ends at its event;
// this only guards a hang, with room for a slow machine of two cores while the rest of the suite
// runs beside it, and well inside ctest's limit per test.

namespace planora::test {

inline constexpr int kHangLimitMs = 120000;

} // namespace planora::test
