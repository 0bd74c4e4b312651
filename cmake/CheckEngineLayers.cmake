# cmake -DROOT=<source tree> -P cmake/CheckEngineLayers.cmake
# Fails, naming the file and both layers, when a layer of ROOT/engine includes one it may not.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/EngineLayers.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/EngineLayerCheck.cmake)
if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source tree> -P CheckEngineLayers.cmake")
endif()
skyway_check_engine_layers(${ROOT} problems)
if(problems)
  list(JOIN problems "\n" text)
  message(FATAL_ERROR "the engine's layers are broken:\n${text}")
endif()
message(STATUS "engine layers: every include points down")
