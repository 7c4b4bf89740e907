# Cross-building for Windows with Debian's clang, lld and llvm-rc, for the
# GNU ABI of mingw-w64: its headers, C runtime and start-up code, and GCC's
# libstdc++ of the posix thread model (the one GoogleTest needs). Included
# by clang-i686.cmake and clang-x86_64.cmake, which set clang_triple.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER clang-19)
set(CMAKE_CXX_COMPILER clang++-19)
set(CMAKE_C_COMPILER_TARGET ${clang_triple})
set(CMAKE_CXX_COMPILER_TARGET ${clang_triple})
# llvm-windres takes windres' options; it hands the script to llvm-rc.
set(CMAKE_RC_COMPILER llvm-windres-19)
set(CMAKE_RC_FLAGS_INIT "--target=${clang_windres_target}")

set(mingw_root /usr/${clang_triple})
set(gcc_dir /usr/lib/gcc/${clang_triple}/12-posix)
set(CMAKE_SYSROOT ${mingw_root})  # never the host's /usr/include
# clang finds neither of GCC's libstdc++ trees by itself (or takes the
# win32 one): name the posix one.
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES
    ${gcc_dir}/include/c++ ${gcc_dir}/include/c++/${clang_triple} ${gcc_dir}/include/c++/backward)
# lld, the start-up objects and libraries of mingw-w64 and GCC; GCC's posix
# specs add -lpthread to every link, clang does not (lld takes a library
# wherever it stands on the command line).
string(JOIN " " link_flags -fuse-ld=lld -B${mingw_root}/lib -B${gcc_dir} -L${mingw_root}/lib -L${gcc_dir}
       -lpthread)
set(CMAKE_EXE_LINKER_FLAGS_INIT "${link_flags}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${link_flags}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${link_flags}")

set(CMAKE_FIND_ROOT_PATH ${mingw_root})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
