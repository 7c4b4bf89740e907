# The MSVC ABI through clang-cl (x86, PE32). Wine's x86 import libraries
# carry no safe exception handler tables.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(clang_cl_triple i686-pc-windows-msvc)
set(clang_cl_lib x86)
set(clang_cl_builtins _InterlockedAnd64 _InterlockedCompareExchangePointer _InterlockedExchangeAdd64
    _InterlockedExchangePointer _InterlockedIncrement64 _InterlockedDecrement64 _InterlockedOr64
    _InterlockedXor64)
set(clang_cl_link_extra /safeseh:no)
include(${CMAKE_CURRENT_LIST_DIR}/clang-cl.cmake)
