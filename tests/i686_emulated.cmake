# The i686 tests where this kernel runs no 32-bit code: in the emulated
# machine (scripts/emulator). Included by the x86_64 tree's ctest
# (shipped_tests.cmake, written by tests/CMakeLists.txt), with shipped_tree,
# x86_64_tree, project_dir, cmake_command and runs32 set.
#
# A Wine process costs about 20 s there before it does anything, so the
# test programs run whole, one Wine process each, all in one boot: the test
# i686.emulated.smoke (or .all) boots the machine and runs them
# (scripts/emulated-tests), and each case then has a ctest of its own, named
# as where the programs run directly (i686.Suite.Case), that reports the
# case's result from that run. A case's list comes from the x86_64 build of
# the same test program (the same sources); a case that the i686 program
# lacks fails.
#
# ./test runs the smoke set below: each shipped program launched, with its
# main checks. With WIN32DEMOS_I686=all in the environment (./test
# --i686-all) every case of every test program runs; with a regular
# expression there instead, the cases whose names (without "i686.") match
# it (the fault table's runner, scripts/faults, for a row of the i686 build).

cmake_policy(VERSION 3.25)

set(results "${shipped_tree}/emulated")

if(NOT EXISTS "${shipped_tree}/tests/test_programs.txt")
  add_test(i686.tests.built /bin/sh -c "echo no list of test programs in ${shipped_tree}/tests: configure that tree again; exit 1")
  return()
endif()
execute_process(COMMAND "${project_dir}/scripts/emulator" path OUTPUT_VARIABLE machine
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT EXISTS "${machine}/.ready")
  add_test(i686.emulator.made /bin/sh -c "echo 'the i686 tests cannot run directly here (run32check.exe failed: ${runs32}) and the emulated machine that runs them is not made: run scripts/setup'; exit 1")
  return()
endif()

# Each shipped program launched as 32-bit code with its main checks: its
# window, title and menu, its first picture or output; the server with a
# client.
set(smoke
  "skeleton_test:Skeleton.ShowsItsTitleAndMenu"
  "singlecmd_test:*/SingleCommand.FrameParameters/*:Hellobeep.EveryTestShowsHelloAndYesOrNoJustClosesIt:*/Mkfolder.SaysWhatItDidAndLeavesTheFolderAsExpected/Absent:*/Dirmove.MovesWhenItCanAndShowsNothing/DirectoryWithAFile"
  "restypes_test:ResTypes.StartsWithItsTitleMenuAndAnEmptyList:ResTypes.TestListsTheTypesInOrderAndAgainOnTheSecondRun"
  "sentrymem_test:Sentrymem.ReportsCommitAndBothLocksOnStandardError"
  "drawing_test:*/DrawingProgram.FrameMenuAndResources/*:Sketchpad.LinesOnAFreshCanvas:Zoompad.StartsAtOneFifthInTheTopLeftCorner:*/ShapebarTooltip.ShowsTheButtonsText/Lines"
  "text_test:*/TextProgram.FrameParametersAndResources/*:*/TextProgram.FirstTestWritesThreeMeasuredLines/*"
  "controls_test:*/Controls.FrameParametersAndResources/*:Pagedeck.StartsOnTheOptionsPage:Branchview.StartsWithOneCollapsedAndNoSelection:Sliderbox.OpensAtFiveOfZeroToTen"
  "server_test:Server.OpensAnEmptyWhiteWindowWithoutMenu:Server.RelaysTheTextOfEveryMessage:Pipeclient.ScriptedSenderAndListener"
)

file(STRINGS "${shipped_tree}/tests/test_programs.txt" programs)
set(specs)
set(only "$ENV{WIN32DEMOS_I686}")
if(only STREQUAL "")
  set(mode smoke)
  foreach(spec IN LISTS smoke)
    string(REGEX REPLACE ":.*" "" name "${spec}")
    if(name IN_LIST programs)
      list(APPEND specs "${spec}")
    endif()
  endforeach()
else()
  set(mode all)
  set(specs ${programs})
endif()

# The cases of a program (with its filter), as GoogleTest lists them and
# ctest names them (a value-parameterized case by its parameter's value, as
# gtest_discover_tests does). Listed by the x86_64 program once, and again
# when it or the filter changes. A listing that fails leaves both lists
# empty and registers a failing test, i686.NAME.listed, that says why.
function(list_cases spec out_raw out_names)
  string(REGEX REPLACE ":.*" "" name "${spec}")
  set(filter "*")
  if(spec MATCHES ":(.*)")
    set(filter "${CMAKE_MATCH_1}")
  endif()
  set(exe "${x86_64_tree}/bin/${name}.exe")
  set(cache "${results}/${name}.cases")
  set(raw)
  set(names)
  set(${out_raw} "" PARENT_SCOPE)
  set(${out_names} "" PARENT_SCOPE)
  if(EXISTS "${cache}" AND NOT "${exe}" IS_NEWER_THAN "${cache}")
    file(STRINGS "${cache}" cached)
    list(POP_FRONT cached cached_filter)
    if(cached_filter STREQUAL filter)
      foreach(line IN LISTS cached)
        string(FIND "${line}" " " space)
        string(SUBSTRING "${line}" 0 ${space} r)
        math(EXPR space "${space} + 1")
        string(SUBSTRING "${line}" ${space} -1 n)
        list(APPEND raw "${r}")
        list(APPEND names "${n}")
      endforeach()
      set(${out_raw} "${raw}" PARENT_SCOPE)
      set(${out_names} "${names}" PARENT_SCOPE)
      return()
    endif()
  endif()
  execute_process(COMMAND "${project_dir}/scripts/winerun" "${x86_64_tree}/wine" "${exe}"
                          --gtest_list_tests "--gtest_filter=${filter}"
                  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE rc TIMEOUT 120)
  if(NOT rc EQUAL 0)
    string(REPLACE "'" "" errors "${errors}")
    string(LENGTH "${errors}" length)
    if(length GREATER 2000)
      math(EXPR length "${length} - 2000")
      string(SUBSTRING "${errors}" ${length} -1 errors)
    endif()
    add_test("i686.${name}.listed" /bin/sh -c
             "echo 'cannot list the cases of ${exe} (${rc}); its errors:'; echo '${errors}'; exit 1")
    return()
  endif()
  string(REPLACE "\r" "" listing "${listing}")
  string(REPLACE ";" "," listing "${listing}")
  string(REPLACE "\n" ";" listing "${listing}")
  set(lines "${filter}")
  foreach(line IN LISTS listing)
    if(line MATCHES "^([^ #][^ ]*)\\.")
      set(suite "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^  ([^ ]+)")
      set(case "${CMAKE_MATCH_1}")
      # As gtest_discover_tests names it: a parameter's index replaced by
      # its value; a case named by a name generator keeps the comment.
      string(STRIP "${line}" pretty)
      string(REGEX REPLACE "/[0-9]+[ #]+GetParam\\(\\) = " "/" pretty "${pretty}")
      list(APPEND raw "${suite}.${case}")
      list(APPEND names "${suite}.${pretty}")
      list(APPEND lines "${suite}.${case} ${suite}.${pretty}")
    endif()
  endforeach()
  file(MAKE_DIRECTORY "${results}")
  list(JOIN lines "\n" text)
  file(WRITE "${cache}" "${text}\n")
  set(${out_raw} "${raw}" PARENT_SCOPE)
  set(${out_names} "${names}" PARENT_SCOPE)
endfunction()

# With a regular expression instead of "all", only the cases whose names
# (without "i686.") match it run: each program with a filter of just those.
set(run_specs)
foreach(spec IN LISTS specs)
  string(REGEX REPLACE ":.*" "" name "${spec}")
  list_cases("${spec}" raw names)
  set(chosen)
  foreach(r n IN ZIP_LISTS raw names)
    if(mode STREQUAL "smoke" OR only STREQUAL "all" OR n MATCHES "${only}")
      list(APPEND chosen "${r}")
      # gtest_case.cmake prints "skipped" on its standard output (the case's
      # log goes to the error output) for a skipped case; the shell turns that
      # into the skip code. Its parent, ctest, names the run.
      add_test("i686.${n}" /bin/sh -c "out=$(\"$0\" -D RUN=$PPID \"$@\") || exit; [ \"$out\" != skipped ] || exit 77"
               "${cmake_command}" -D "XML=${results}/${name}.xml" -D "CASE=${r}"
               -P "${project_dir}/tests/gtest_case.cmake")
      set_tests_properties("i686.${n}" PROPERTIES FIXTURES_REQUIRED i686.emulated SKIP_RETURN_CODE 77)
    endif()
  endforeach()
  if(chosen STREQUAL raw)
    list(APPEND run_specs "${spec}")
  elseif(chosen)
    list(JOIN chosen ":" filter)
    list(APPEND run_specs "${name}:${filter}")
  endif()
endforeach()
set(run i686.emulated.${mode})
add_test(${run} "${project_dir}/scripts/emulated-tests" "${shipped_tree}" "${results}" ${run_specs})
set_tests_properties(${run} PROPERTIES FIXTURES_SETUP i686.emulated TIMEOUT 10800)
if(mode STREQUAL "smoke")  # quoted: smoke is also the list above
  add_test(i686.emulated.others /bin/sh -c "echo 'the other i686 tests run in the emulated machine with ./test --i686-all'; exit 77")
  set_tests_properties(i686.emulated.others PROPERTIES SKIP_RETURN_CODE 77)
endif()
