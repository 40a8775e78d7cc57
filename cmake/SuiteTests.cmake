# Run after a test executable links (cmake -P): lists its tests and writes one CTest entry per test
# suite, so CTest starts a sanitized executable once a suite rather than once a case (each start
# loads the binary and runs its static initialisers) and the suites still run in parallel.
# Entries are named EXECUTABLE/SUITE: two executables may each have a suite of the same name.
# In: EXE, OUT, TIMEOUT, DISCOVERY_TIMEOUT, ENVIRONMENT (one NAME=VALUE, may be empty), SLOW.
execute_process(COMMAND "${EXE}" --gtest_list_tests
                OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result
                TIMEOUT ${DISCOVERY_TIMEOUT})
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${EXE} failed (${result}):\n${listing}\n${errors}")
endif()

# A suite line is its name and a dot ("Suite." or "Instance/Suite."), its cases follow indented;
# comments ("# GetParam() = ...") may hold anything, so they go before the lines become a list.
string(REGEX REPLACE "[ \t]*#[^\n]*" "" listing "${listing}")
string(REGEX MATCHALL "[^\n]+" lines "${listing}")

get_filename_component(executable "${EXE}" NAME)
set(content "")
function(add_entry entry filter cost)
  string(APPEND content "add_test([==[${executable}/${entry}]==] [==[${EXE}]==] [==[--gtest_filter=${filter}]==])\n"
                        "set_tests_properties([==[${executable}/${entry}]==] PROPERTIES TIMEOUT ${TIMEOUT}")
  if(ENVIRONMENT)
    string(APPEND content " ENVIRONMENT [==[${ENVIRONMENT}]==]")
  endif()
  if(cost)
    string(APPEND content " COST ${cost}")
  endif()
  set(content "${content})\n" PARENT_SCOPE)
endfunction()

# SLOW suites (longest first) run a case an entry and start before the rest, so that a run with no
# earlier timings does not end on one long suite while the other cores wait.
list(LENGTH SLOW slowCount)
set(suite "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.$")
    set(suite "${CMAKE_MATCH_1}")
    list(FIND SLOW "${suite}" slowIndex)
    if(suite MATCHES "^DISABLED_|/DISABLED_")
      set(suite "")
    elseif(slowIndex EQUAL -1)
      add_entry("${suite}" "${suite}.*" "")
    endif()
  elseif(NOT suite STREQUAL "" AND NOT slowIndex EQUAL -1 AND line MATCHES "^  ([A-Za-z_][A-Za-z0-9_/]*)$")
    set(case "${CMAKE_MATCH_1}")
    if(NOT case MATCHES "^DISABLED_")
      math(EXPR cost "1000 * (${slowCount} - ${slowIndex})")
      add_entry("${suite}.${case}" "${suite}.${case}" ${cost})
    endif()
  endif()
endforeach()
if(content STREQUAL "")
  message(FATAL_ERROR "${EXE} lists no test")
endif()
file(WRITE "${OUT}" "${content}")
