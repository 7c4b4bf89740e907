# cmake -D XML=FILE -D CASE=Suite.Case -D RUN=PID -P gtest_case.cmake: the
# result of one GoogleTest case from a run of its whole program
# (scripts/emulated-tests): prints what the case printed (from the log beside
# the XML) on the error output, and fails when the XML says it failed or
# holds no result for it; prints "skipped" on the standard output, and
# nothing else there, for a skipped case. PID is the process that runs the
# case's test (ctest): the results count only when they were asked for by
# that same process (the file "run" beside them names it), so that a case
# never reads an earlier run's.
string(FIND "${CASE}" "." dot)
string(SUBSTRING "${CASE}" 0 ${dot} suite)
math(EXPR dot "${dot} + 1")
string(SUBSTRING "${CASE}" ${dot} -1 name)
get_filename_component(dir "${XML}" DIRECTORY)
get_filename_component(program "${XML}" NAME_WE)
set(log "${dir}/${program}.log")

# Its part of the log: from its RUN line to the next case's, or to the
# summary.
if(EXISTS "${log}")
  file(READ "${log}" text)
  string(REPLACE "\r" "" text "${text}")
  string(FIND "${text}" "[ RUN      ] ${CASE}\n" at)
  if(at GREATER -1)
    string(SUBSTRING "${text}" ${at} -1 text)
    string(LENGTH "[ RUN      ] ${CASE}\n" skip)
    string(SUBSTRING "${text}" ${skip} -1 rest)
    foreach(next "\n[ RUN      ] " "\n[----------] ")
      string(FIND "${rest}" "${next}" end)
      if(end GREATER -1)
        string(SUBSTRING "${rest}" 0 ${end} rest)
      endif()
    endforeach()
    message("[ RUN      ] ${CASE}\n${rest}")
  endif()
endif()

# The run that asked for the results: a pid and its start time (the 22nd
# field of /proc/PID/stat, after the parenthesized command).
set(stamp "${dir}/run")
set(this_run "none")
if(EXISTS "/proc/${RUN}/stat")
  file(READ "/proc/${RUN}/stat" stat)
  string(REGEX REPLACE "^.*\\) " "" stat "${stat}")
  string(REPLACE " " ";" stat "${stat}")
  list(GET stat 19 started)
  set(this_run "${RUN} ${started}")
endif()
set(results_run "none")
if(EXISTS "${stamp}")
  file(STRINGS "${stamp}" results_run LIMIT_COUNT 1)
endif()
if(NOT results_run STREQUAL this_run)
  message(FATAL_ERROR "the results in ${dir} are not this run's (they name the run \"${results_run}\", "
                      "this one is \"${this_run}\"): the test i686.emulated.* that makes them did not run")
endif()

if(NOT EXISTS "${XML}")
  message(FATAL_ERROR "no results: ${program} wrote no ${XML} (${log} holds its output)")
endif()
file(READ "${XML}" xml)
# A ";" would split the tags' list: the XML writes a parameter's quotes as
# "&quot;", and a parameter printed with them would find no tag.
string(REPLACE ";" "," xml "${xml}")
string(REGEX MATCHALL "<testcase [^>]*>" tags "${xml}")
foreach(tag IN LISTS tags)
  string(FIND "${tag}" " name=\"${name}\"" at_name)
  string(FIND "${tag}" " classname=\"${suite}\"" at_suite)
  if(at_name EQUAL -1 OR at_suite EQUAL -1)
    continue()
  endif()
  if(tag MATCHES " result=\"skipped\"" OR tag MATCHES " status=\"notrun\"")
    execute_process(COMMAND "${CMAKE_COMMAND}" -E echo skipped)
    return()
  endif()
  if(tag MATCHES "/>$")
    return()
  endif()
  # Its failures come before its end tag.
  string(FIND "${xml}" "${tag}" at)
  string(SUBSTRING "${xml}" ${at} -1 rest)
  string(FIND "${rest}" "</testcase>" end)
  string(SUBSTRING "${rest}" 0 ${end} body)
  if(NOT body MATCHES "<failure ")
    return()
  endif()
  message(FATAL_ERROR "${CASE} failed in the i686 run of ${program}")
endforeach()
message(FATAL_ERROR "no result for ${CASE} in ${XML}: the i686 ${program} has no such case")
