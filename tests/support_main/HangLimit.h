#pragma once
// How long a test waits for another process (a child run, a window manager and its X server, a web
// engine, an outside reader) before it calls the wait a hang. Every such wait ends at its event;
// this only guards a hang, with room for a slow machine of two cores while the rest of the suite
// runs beside it, and well inside ctest's limit per test.

namespace planora::test {

inline constexpr int kHangLimitMs = 120000;

// How long a test waits for a call in its own process that returns at once when all is well (a
// call from a second thread, which a fault leaves waiting for the thread that waits for it): the
// test fails with a line that says so instead of hanging until it is killed.
inline constexpr int kCallHangLimitMs = 20000;

} // namespace planora::test
