# The engine's layers, from the ground up. Each folder of engine/ is one layer and one
# object library (skyway_engine_<layer>); the shared library skyway_engine is built from
# all of them. A layer may include and link only the layers it names in USES (and what
# those use in turn), and each of them must sit on a lower tier. The build checks the
# includes against this table at configure time and in the test suite
# (cmake/EngineLayerCheck.cmake).
#
#   tier 0  core
#   tier 1  serial store physics render audio input net
#   tier 2  vehicle anim ui
#   tier 3  sdk
#   tier 4  app

set(SKYWAY_ENGINE_LAYERS "")

# skyway_engine_layer(NAME TIER n [USES layer...] [PACKAGES target...])
function(skyway_engine_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 L "" "TIER" "USES;PACKAGES")
  set(SKYWAY_ENGINE_LAYERS ${SKYWAY_ENGINE_LAYERS} ${name} PARENT_SCOPE)
  set(SKYWAY_LAYER_${name}_TIER ${L_TIER} PARENT_SCOPE)
  set(SKYWAY_LAYER_${name}_USES ${L_USES} PARENT_SCOPE)
  set(SKYWAY_LAYER_${name}_PACKAGES ${L_PACKAGES} PARENT_SCOPE)
endfunction()

skyway_engine_layer(core    TIER 0 PACKAGES nlohmann_json::nlohmann_json)
skyway_engine_layer(serial  TIER 1 USES core)
skyway_engine_layer(store   TIER 1 USES core PACKAGES PkgConfig::SQLITE3)
skyway_engine_layer(physics TIER 1 USES core PACKAGES PkgConfig::BULLET)
skyway_engine_layer(render  TIER 1 USES core PACKAGES PkgConfig::SDL2 PkgConfig::EPOXY PkgConfig::IMGUI PkgConfig::STB)
skyway_engine_layer(audio   TIER 1 USES core PACKAGES PkgConfig::OPENAL)
skyway_engine_layer(input   TIER 1 USES core PACKAGES PkgConfig::SDL2)
skyway_engine_layer(net     TIER 1 USES core PACKAGES PkgConfig::CURL PkgConfig::HTTPLIB PkgConfig::STB Threads::Threads)
skyway_engine_layer(vehicle TIER 2 USES core physics input)
skyway_engine_layer(anim    TIER 2 USES core)
skyway_engine_layer(ui      TIER 2 USES core render input PACKAGES PkgConfig::IMGUI)
skyway_engine_layer(sdk     TIER 3 USES core render ui PACKAGES PkgConfig::SDL2 PkgConfig::IMGUI)
skyway_engine_layer(app     TIER 4 USES core store render PACKAGES PkgConfig::SDL2 PkgConfig::EPOXY Threads::Threads)
