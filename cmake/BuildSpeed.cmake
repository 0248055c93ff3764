# What makes the build faster, shared by the main and the fuzz build: ccache, precompiled headers and
# lld. Included before any target is made.

find_program(CCACHE_PROGRAM ccache)
# Precompiled headers make a build from nothing (CI's) about a third faster. GCC writes a different
# precompiled header each time it makes one, and ccache can reuse no object compiled with it after
# that, so they are off by default where ccache is.
if(CCACHE_PROGRAM)
  option(TW_PCH "Precompile the standard library's (and the test framework's) headers" OFF)
else()
  option(TW_PCH "Precompile the standard library's (and the test framework's) headers" ON)
endif()
if(CCACHE_PROGRAM)
  set(TW_CCACHE ${CCACHE_PROGRAM})
  if(TW_PCH)
    # ccache takes compilations that use a precompiled header only with these sloppiness settings.
    set(TW_CCACHE env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        ${CCACHE_PROGRAM})
  endif()
  set(CMAKE_CXX_COMPILER_LAUNCHER ${TW_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${TW_CCACHE})
endif()

# The standard library headers that most of the code includes: they are nearly all of a file's
# compile time. The project's own headers stay out, so a file still has to include what it uses of
# them, and editing one rebuilds only the files that include it.
set(TW_PCH_STD <algorithm> <array> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring> <cwchar>
    <functional> <iterator> <list> <map> <memory> <mutex> <span> <string> <unordered_map> <utility>
    <vector>)

# lld links the large test programs in a fraction of the default linker's time.
option(TW_LLD "Link with lld when the compiler can use it" ON)
if(TW_LLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld TW_HAVE_LLD)
  if(TW_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()
