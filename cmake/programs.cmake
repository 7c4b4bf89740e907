# Shipped programs carry no symbols or debug sections: most of an unstripped
# program is the static runtime's debug information.
function(strip_release name)
  if(MINGW)
    target_link_options(${name} PRIVATE $<$<CONFIG:Release,MinSizeRel>:-s>)
  endif()
endfunction()

# add_frame_program(NAME SOURCES...): a window program on the shared frame.
function(add_frame_program name)
  add_executable(${name} WIN32 ${ARGN})
  target_link_libraries(${name} PRIVATE frame)
  strip_release(${name})
  install(TARGETS ${name} RUNTIME DESTINATION .)
endfunction()

# add_console_program(NAME SOURCES...): a console program that stands alone.
# Listed in the global property CONSOLE_PROGRAMS (tests/rescheck expects the
# console subsystem for these and the GUI subsystem for every other program).
function(add_console_program name)
  add_executable(${name} ${ARGN})
  set_property(GLOBAL APPEND PROPERTY CONSOLE_PROGRAMS ${name})
  strip_release(${name})
  install(TARGETS ${name} RUNTIME DESTINATION .)
endfunction()
