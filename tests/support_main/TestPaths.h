#pragma once
// Folders and programs the build knows. They are defined in a small file the build writes for each
// test binary (TestPaths_<folder>.cpp in the build folder), so that no other test object names the
// clone's folder and a clone elsewhere gets every other object from the compiler cache.
#include <QString>

namespace planora::test {

// tests/fixtures of this source tree, without a trailing slash.
QString FixturesDir();
// The C control host, the viewer library and the page host (only in the binaries that use them).
QString ViewerCHostProgram();
QString ViewerLibrary();
QString HostProgram();

} // namespace planora::test
