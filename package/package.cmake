# The Windows package: every program under programs/, as the given build made
# it, and README.txt (with Windows line ends), in a folder win32demos/ of a zip.
#   cmake -D BIN_DIR=<the i686 build's bin folder> -D ZIP=<zip to write> -P package/package.cmake
# ./run package writes out/win32demos.zip with it; the rescheck tests make and
# check the same zip.
cmake_minimum_required(VERSION 3.25)
get_filename_component(source_dir "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
if(NOT BIN_DIR OR NOT ZIP)
  message(FATAL_ERROR "usage: cmake -D BIN_DIR=<bin folder> -D ZIP=<zip> -P ${CMAKE_CURRENT_LIST_FILE}")
endif()
get_filename_component(BIN_DIR "${BIN_DIR}" ABSOLUTE)
get_filename_component(ZIP "${ZIP}" ABSOLUTE)

# The programs, as ./run lists them: one add_subdirectory line each.
file(STRINGS "${source_dir}/programs/CMakeLists.txt" lines REGEX "^add_subdirectory\\(.*\\)$")
set(programs)
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^add_subdirectory\\((.*)\\)$" "\\1" name "${line}")
  list(APPEND programs ${name})
endforeach()

# The folder is laid out afresh beside the zip, packed and removed.
set(stage "${ZIP}.stage")
file(REMOVE_RECURSE "${stage}")
file(MAKE_DIRECTORY "${stage}/win32demos")
set(members)
foreach(name IN LISTS programs)
  set(exe "${BIN_DIR}/${name}.exe")
  if(NOT EXISTS "${exe}")
    file(REMOVE_RECURSE "${stage}")
    message(FATAL_ERROR "${exe} is not built: build the i686 preset first")
  endif()
  file(COPY_FILE "${exe}" "${stage}/win32demos/${name}.exe")
  list(APPEND members "win32demos/${name}.exe")
endforeach()
file(READ "${source_dir}/package/README.txt" text)
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${stage}/win32demos/README.txt" "${text}")
list(APPEND members "win32demos/README.txt")

# The members in a fixed order.
file(REMOVE "${ZIP}")
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf "${ZIP}" --format=zip ${members}
                WORKING_DIRECTORY "${stage}" RESULT_VARIABLE result)
file(REMOVE_RECURSE "${stage}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake -E tar failed: ${result}")
endif()
list(LENGTH programs count)
message(STATUS "${ZIP}: ${count} programs and README.txt")
