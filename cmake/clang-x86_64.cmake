# Cross-building for Windows with clang and lld (x86_64, GNU ABI).
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(clang_triple x86_64-w64-mingw32)
set(clang_windres_target pe-x86-64)
include(${CMAKE_CURRENT_LIST_DIR}/clang-mingw.cmake)
