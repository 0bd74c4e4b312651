# Runs a scenario that must fail: exit status 1, the failing line printed, the summary last.
execute_process(COMMAND ${SKYWAY} --headless --scenario ${SCENARIO}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}")
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "expected exit status 1, got ${rc}")
endif()
get_filename_component(name ${SCENARIO} NAME)
if(NOT out MATCHES "${name}:3: expect scene 5: actual Boot \\(0\\)")
  message(FATAL_ERROR "the failure of line 3 was not reported with its line")
endif()
if(NOT out MATCHES "0 passed, 4 failed\n$")
  message(FATAL_ERROR "the last line is not the summary")
endif()
