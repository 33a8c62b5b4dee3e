# A recorded session replays to the same state on every build: the robot plays the shipped
# restaurant for SECONDS of game time on the reference build (REFERENCE, or GAME itself),
# recording its input; that recording then replays headless on GAME and on the reference, and
# the --json summaries' stateHash must agree, with each other and with the recorded run's.
#
#   cmake -DGAME=... [-DREFERENCE=...] -DSECONDS=1800 -DWORK=<folder of its own> -P same_game_everywhere.cmake
cmake_minimum_required(VERSION 3.25)
set(seconds "${SECONDS}")
if(NOT REFERENCE)
  set(REFERENCE "${GAME}")
endif()
if(NOT EXISTS "${REFERENCE}")
  message(FATAL_ERROR "no reference game at ${REFERENCE}: build the ci preset first")
endif()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# Runs a game with its files in a folder of its own and returns its summary's stateHash.
function(run_game out name game)
  set(home "${WORK}/${name}")
  file(MAKE_DIRECTORY "${home}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env HOME=${home} XDG_DATA_HOME=${home}/data
            RESTAURANT_SAVE=${home}/save.db RESTAURANT_ANALYTICS=${home}/analytics
            ${game} --headless --seconds ${seconds} ${ARGN} --json
    OUTPUT_VARIABLE summary ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: ${game} exited with ${status}\n${errors}")
  endif()
  string(JSON hash ERROR_VARIABLE problem GET "${summary}" stateHash)
  if(problem)
    message(FATAL_ERROR "${name}: no stateHash in the summary (${problem})\n${summary}")
  endif()
  message(STATUS "${name}: stateHash ${hash}")
  set(${out} "${hash}" PARENT_SCOPE)
endfunction()

set(session "${WORK}/session.jsonl")
run_game(recorded recorded "${REFERENCE}" --seed 1 --autoplay --record "${session}")
run_game(replayed replayed "${GAME}" --input "${session}")
set(hashes "${recorded} ${replayed}")
if(NOT REFERENCE STREQUAL GAME)
  run_game(reference reference "${REFERENCE}" --input "${session}")
  string(APPEND hashes " ${reference}")
  if(NOT reference STREQUAL replayed)
    message(FATAL_ERROR "the same session ends in ${replayed} here and in ${reference} on ${REFERENCE}")
  endif()
endif()
if(NOT recorded STREQUAL replayed)
  message(FATAL_ERROR "the recorded run ended in ${recorded}, its replay in ${replayed}")
endif()
message(STATUS "${seconds} game seconds, one state: ${hashes}")
