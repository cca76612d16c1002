# Runs the built `game` as a user does. Called by ctest with -DGAME=<executable> -DWORK=<folder>.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

function(play out_var status_var)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${WORK}/data-${out_var} ${GAME} ${ARGN}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  set(${out_var} "${out}" PARENT_SCOPE)
  set(${status_var} "${status}" PARENT_SCOPE)
  set(${out_var}_err "${err}" PARENT_SCOPE)
endfunction()

# The bare command plays the demo; a second run prints the very same lines.
play(first first_status)
play(second second_status)
if(NOT first_status EQUAL 0 OR NOT second_status EQUAL 0)
  message(FATAL_ERROR "the bare game exited ${first_status}/${second_status}: ${first_err}")
endif()
if(first STREQUAL "" OR NOT first STREQUAL second)
  message(FATAL_ERROR "two bare runs differ:\n${first}\n---\n${second}")
endif()

# --dump-state ends with the STATE line.
play(dump dump_status --dump-state)
string(REGEX MATCH "STATE [^\n]*\n$" last "${dump}")
if(NOT dump_status EQUAL 0 OR last STREQUAL "")
  message(FATAL_ERROR "--dump-state did not end with a STATE line:\n${dump}")
endif()
foreach(key prefs save scene objects)
  string(FIND "${last}" "\"${key}\":" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the STATE line has no ${key}: ${last}")
  endif()
endforeach()

# A missing or malformed game folder: status 2 and a message naming the file.
play(missing missing_status ${WORK}/no-such-game)
if(NOT missing_status EQUAL 2 OR NOT missing_err MATCHES "no-such-game")
  message(FATAL_ERROR "a missing folder gave ${missing_status}: ${missing_err}")
endif()
file(WRITE ${WORK}/broken/game.json "{\"name\": \"Broken\", \"scenes\": [")
play(broken broken_status ${WORK}/broken)
if(NOT broken_status EQUAL 2 OR NOT broken_err MATCHES "broken/game.json: line 1")
  message(FATAL_ERROR "a malformed game.json gave ${broken_status}: ${broken_err}")
endif()
