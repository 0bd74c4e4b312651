# Runs one command-line mission drive and checks its exit status and result line.
# -DSKYWAY=program -DMISSION=N -DTIER=T -DSTATUS=0|1 -DEXPECT=regex -DDATA=folder (made fresh)
file(REMOVE_RECURSE "${DATA}")
file(MAKE_DIRECTORY "${DATA}")
execute_process(
  COMMAND ${SKYWAY} --headless --data-dir "${DATA}" --seed 1 --scene "Free Roam" --autopilot --mission ${MISSION} --tier ${TIER}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 280)
message("${out}")
if(NOT "${status}" STREQUAL "${STATUS}")
  message(FATAL_ERROR "mission ${MISSION} tier ${TIER}: exit status ${status}, expected ${STATUS}\n${err}")
endif()
if(NOT out MATCHES "${EXPECT}")
  message(FATAL_ERROR "mission ${MISSION} tier ${TIER}: no line matching ${EXPECT}")
endif()
