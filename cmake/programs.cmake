# Shipped programs carry no symbols or debug sections: most of an unstripped
# program is the static runtime's debug information.
function(strip_release name)
  if(MINGW)
    target_link_options(${name} PRIVATE $<$<CONFIG:Release,MinSizeRel>:-s>)
  endif()
endfunction()

# Where the start-up code runs no C++ static initialisers (the MSVC-ABI build
# on Wine's msvcrt start-up code sets NO_STATIC_INITIALIZERS), a program that
# needs one fails its build: its linker map lists what every object put in
# the initialiser table (.CRT$XC*), which nothing there would call.
function(check_no_initializers name)
  if(NO_STATIC_INITIALIZERS)
    target_link_options(${name} PRIVATE /map:$<TARGET_FILE:${name}>.map)
    add_custom_command(TARGET ${name} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -D MAP=$<TARGET_FILE:${name}>.map -D PROGRAM=${name}
              -P ${PROJECT_SOURCE_DIR}/cmake/noinitcheck.cmake
      VERBATIM)
  endif()
endfunction()

# add_frame_program(NAME SOURCES...): a window program on the shared frame.
function(add_frame_program name)
  add_executable(${name} WIN32 ${ARGN})
  target_link_libraries(${name} PRIVATE frame)
  strip_release(${name})
  check_no_initializers(${name})
  install(TARGETS ${name} RUNTIME DESTINATION .)
endfunction()

# add_console_program(NAME SOURCES...): a console program that stands alone.
# Listed in the global property CONSOLE_PROGRAMS (tests/rescheck expects the
# console subsystem for these and the GUI subsystem for every other program).
# Its printf family is msvcrt's own, not mingw-w64's, which would double the
# size of the program. A C++ library header turns mingw-w64's back on (as
# <windows.h> does on x86_64, through the intrinsics): each source includes
# <stdio.h> before <windows.h> and any C++ library header.
function(add_console_program name)
  add_executable(${name} ${ARGN})
  target_compile_definitions(${name} PRIVATE __USE_MINGW_ANSI_STDIO=0)  # read by mingw-w64 only
  set_property(GLOBAL APPEND PROPERTY CONSOLE_PROGRAMS ${name})
  strip_release(${name})
  check_no_initializers(${name})
  install(TARGETS ${name} RUNTIME DESTINATION .)
endfunction()

# collect_executables(DIR OUT): every executable target defined in DIR and
# the folders below it.
function(collect_executables dir out)
  set(found)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      list(APPEND found ${target})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    collect_executables(${sub} sub_found)
    list(APPEND found ${sub_found})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
