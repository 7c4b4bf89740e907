# add_frame_program(NAME SOURCES...): a window program on the shared frame.
function(add_frame_program name)
  add_executable(${name} WIN32 ${ARGN})
  target_link_libraries(${name} PRIVATE frame)
  install(TARGETS ${name} RUNTIME DESTINATION .)
endfunction()

# add_console_program(NAME SOURCES...): a console program that stands alone.
# Listed in the global property CONSOLE_PROGRAMS (tests/rescheck expects the
# console subsystem for these and the GUI subsystem for every other program).
function(add_console_program name)
  add_executable(${name} ${ARGN})
  set_property(GLOBAL APPEND PROPERTY CONSOLE_PROGRAMS ${name})
  install(TARGETS ${name} RUNTIME DESTINATION .)
endfunction()
