# Cross-building for Windows with clang and lld (i686, GNU ABI).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(clang_triple i686-w64-mingw32)
set(clang_windres_target pe-i386)
include(${CMAKE_CURRENT_LIST_DIR}/clang-mingw.cmake)
