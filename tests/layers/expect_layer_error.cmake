# Runs the layer check on a fixture tree with a deliberate upward include and passes only
# when the check fails and names the file and both layers.
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${FIXTURE} -P ${CHECK}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REGEX REPLACE "[ \t\r\n]+" " " text "${out}${err}")
if(status EQUAL 0)
  message(FATAL_ERROR "the layer check accepted an upward include:\n${text}")
endif()
set(want "engine/ui/Ui.cpp: layer 'ui' includes 'sdk' (engine/sdk/Overlay.h), which is not below it")
string(FIND "${text}" "${want}" at)
if(at LESS 0)
  message(FATAL_ERROR "the layer check failed without saying \"${want}\":\n${text}")
endif()
string(FIND "${text}" "Base.h" legal)
if(NOT legal LESS 0)
  message(FATAL_ERROR "the layer check refused a downward include:\n${text}")
endif()
