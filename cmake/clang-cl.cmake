# Building for Windows with the MSVC ABI: clang-cl, lld-link and llvm-rc,
# against the MSVC-compatible Windows and C runtime headers and the import
# libraries of Debian's Wine development package (scripts/wine-sdk). The
# project's MSVC branch applies (/W4 /WX). Only the programs: there is no
# C++ standard library for this ABI here. Included by clang-cl-x86.cmake and
# clang-cl-x64.cmake, which set clang_cl_triple, clang_cl_lib,
# clang_cl_builtins and clang_cl_link_extra.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_VERSION 10.0)
set(CMAKE_C_COMPILER clang-cl-19)
set(CMAKE_CXX_COMPILER clang-cl-19)
set(CMAKE_C_COMPILER_TARGET ${clang_cl_triple})
set(CMAKE_CXX_COMPILER_TARGET ${clang_cl_triple})
set(CMAKE_LINKER lld-link-19)
set(CMAKE_RC_COMPILER llvm-rc-19)
set(CMAKE_MT llvm-mt-19)
set(CMAKE_AR llvm-lib-19)
# ccache 4.8 loses clang-cl's objects (/Fo): compile directly.
set(CMAKE_C_COMPILER_LAUNCHER "")
set(CMAKE_CXX_COMPILER_LAUNCHER "")

execute_process(COMMAND ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-sdk path
                OUTPUT_VARIABLE wine_sdk OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT EXISTS ${wine_sdk}/.ready)
  message(FATAL_ERROR "no Windows headers and import libraries in ${wine_sdk}: run scripts/setup")
endif()

# Wine's headers define as inline functions some intrinsics that clang
# knows as builtins (clang_cl_builtins): renamed, the headers' own
# definitions stand. _MSVCR_VER 0 selects msvcrt.dll's interface, the C
# runtime of every Windows. No buffer security checks: their run-time
# support is in no runtime here.
set(compile_flags -imsvc ${wine_sdk}/include/msvcrt -imsvc ${wine_sdk}/include/windows
    -D_MSVCR_VER=0 /GS-)
foreach(builtin IN LISTS clang_cl_builtins)
  list(APPEND compile_flags -D${builtin}=wine${builtin})
endforeach()
list(JOIN compile_flags " " compile_flags)
set(CMAKE_C_FLAGS_INIT "${compile_flags}")
set(CMAKE_CXX_FLAGS_INIT "${compile_flags}")
set(CMAKE_RC_FLAGS_INIT "-I ${wine_sdk}/include/windows")

# msvcrt.dll as the C runtime, with the start-up code of Wine's import
# library (mainCRTStartup calls main, or WinMain where the program has no
# main). That code runs no C++ static initialisers: NO_STATIC_INITIALIZERS
# makes a program that has one fail its build (cmake/programs.cmake).
string(JOIN " " link_flags
       /libpath:${wine_sdk}/lib/${clang_cl_lib} /nodefaultlib msvcrt.lib
       /entry:mainCRTStartup ${clang_cl_link_extra})
set(CMAKE_EXE_LINKER_FLAGS_INIT "${link_flags}")
set(NO_STATIC_INITIALIZERS ON)
