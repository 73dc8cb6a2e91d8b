// PrecompiledHost.cpp: the one source of each precompiled-header host target (cmake/Precompiled.cmake). It
// compiles nothing; the host exists to build the shared header with its own flags.
