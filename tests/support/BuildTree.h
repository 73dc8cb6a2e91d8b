// BuildTree.h: where the build tree the running test or benchmark came from lies, found at run time from the
// running program's own path. Helper programs and the program under test are named relative to it, so no
// compile line carries the checkout's folder and a fresh clone elsewhere reuses the compiler cache.
#pragma once

#include <QString>

namespace BuildTree {

// The build tree's top folder (the one holding CMakeCache.txt).
QString root();

// A file of the build tree given relative to its top, e.g. "bin/zinnet".
QString path(const char *relative);

// A file of tests/fixtures (hostile and odd files kept as test inputs), as the build copied it.
QString fixture(const char *name);

// The prefix the build tree is installed into (cmake --install), once for the running test program, in a
// temporary folder of its own; empty when the install failed.
QString installedPrefix();

} // namespace BuildTree
