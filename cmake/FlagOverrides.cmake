# Read by project() right after the compiler's own defaults (CMAKE_USER_MAKE_RULES_OVERRIDE), so these become
# the cache's initial flags. Release builds take -O2: -O3 costs compile time across the whole build for no
# measured gain in the program's hot paths (the converter's row loops ask for vectorizing themselves).
set(CMAKE_CXX_FLAGS_RELEASE_INIT "-O2 -DNDEBUG")
