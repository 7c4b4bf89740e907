# package.make: the package of the shipped folder BIN_DIR, made by the same
# script as ./run package, to PACKAGE_DIR/win32demos.zip and unpacked afresh
# into PACKAGE_DIR/unpacked for packcheck.
#   cmake -D SOURCE_DIR=... -D BIN_DIR=... -D PACKAGE_DIR=... -P unpack.cmake
if(NOT BIN_DIR)
  message(FATAL_ERROR "SHIPPED_DIR is not set: configure this build with the x86_64 preset")
endif()
set(zip "${PACKAGE_DIR}/win32demos.zip")
execute_process(COMMAND ${CMAKE_COMMAND} -D BIN_DIR=${BIN_DIR} -D ZIP=${zip}
                        -P ${SOURCE_DIR}/package/package.cmake
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "package/package.cmake failed")
endif()
file(REMOVE_RECURSE "${PACKAGE_DIR}/unpacked")
file(MAKE_DIRECTORY "${PACKAGE_DIR}/unpacked")
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${zip}
                WORKING_DIRECTORY "${PACKAGE_DIR}/unpacked" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cannot unpack ${zip}")
endif()
