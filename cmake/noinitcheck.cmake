# cmake -D MAP=<linker map> -D PROGRAM=<name> -P noinitcheck.cmake: fails when
# the map of lld-link lists a section of the C++ initialiser table
# (.CRT$XCA to .CRT$XCZ, where a global with a constructor or a dynamic
# initialiser puts its call), with the objects that brought them.
file(STRINGS "${MAP}" lines REGEX "\\.CRT\\$XC")
if(lines)
  list(JOIN lines "\n" shown)
  message(FATAL_ERROR "${PROGRAM} has C++ static initialisers, which the start-up code of "
          "this build does not run (a global with a constructor or a non-constant "
          "initialiser: make it constant, or set it up at run time):\n${shown}")
endif()
