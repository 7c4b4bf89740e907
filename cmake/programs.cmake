# add_frame_program(NAME SOURCES...): a window program on the shared frame.
function(add_frame_program name)
  add_executable(${name} WIN32 ${ARGN})
  target_link_libraries(${name} PRIVATE frame)
  install(TARGETS ${name} RUNTIME DESTINATION .)
endfunction()

# add_console_program(NAME SOURCES...): a console program that stands alone.
function(add_console_program name)
  add_executable(${name} ${ARGN})
  install(TARGETS ${name} RUNTIME DESTINATION .)
endfunction()
