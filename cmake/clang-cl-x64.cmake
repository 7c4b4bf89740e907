# The MSVC ABI through clang-cl (x64, PE32+).
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(clang_cl_triple x86_64-pc-windows-msvc)
set(clang_cl_lib x64)
set(clang_cl_builtins _InterlockedCompareExchange128)
set(clang_cl_link_extra "")
include(${CMAKE_CURRENT_LIST_DIR}/clang-cl.cmake)
