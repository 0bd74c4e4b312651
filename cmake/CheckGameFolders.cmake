# Lists which game/ folders include which from their #include lines, and fails on an include
# cycle between folders (printing it, with a file that makes each edge) or on an include
# that goes up the folder order below.
#
#   cmake -DROOT=<game folder> [-DORDER=a,b,c] -P CheckGameFolders.cmake
#
# ROOT is the folder that holds the game's folders; includes are read as "game/<folder>/...".
# ORDER, lowest first, defaults to the game's own order; -DORDER= (empty) checks cycles only.

# The game's folders from the ground up: a folder may include only those before it.
#   state      stored keys, the store wrapper, stored settings, modes and level numbering
#   audio      music, the click player, the car's sources and their switch
#   camera     cameras and visual effects
#   vehicle    spawning, touch controls, pause panel; reaches the HUD through LevelHud
#   analytics  analytics and push messages
#   ads        mediation, facade, reward dispatch; reaches the screens through RewardReceiver
#   crosspromo the catalogue and remote-settings module and its placements
#   frontend   boot, loading, menus, car and level selection
#   props      hazards, physics props, construction helpers, water
#   level      career controller, mission course, HUD, result screens, triggers, destructibles;
#              reaches the missions through MissionBoard
#   missions   free-roam missions: markers, mission manager, result popups
#   autopilot  drives a level like a player, for tests and benchmarks
#   app        the program entry
set(GAME_FOLDER_ORDER state audio camera vehicle analytics ads crosspromo frontend props level missions autopilot app)

cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED ROOT)
  message(FATAL_ERROR "CheckGameFolders: pass -DROOT=<the game folder>")
endif()
if(NOT DEFINED ORDER)
  set(ORDER ${GAME_FOLDER_ORDER})
else()
  string(REPLACE "," ";" ORDER "${ORDER}")
endif()

file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/*.h ${ROOT}/*.cpp)
list(SORT files)

set(folders "")
foreach(f ${files})
  string(REGEX MATCH "^[^/]+" from "${f}")
  if(from STREQUAL f)
    continue()  # a file at the top, in no folder
  endif()
  list(APPEND folders ${from})
  file(STRINGS ${ROOT}/${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"game/[^/\"]+/")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"(game/([^/\"]+)/[^\"]*)\".*" "\\1;\\2" parts "${line}")
    list(GET parts 0 header)
    list(GET parts 1 to)
    if(to STREQUAL from)
      continue()
    endif()
    list(APPEND folders ${to})
    if(NOT DEFINED edge_${from}/${to})
      set(edge_${from}/${to} "game/${f} includes ${header}")
      list(APPEND out_${from} ${to})
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES folders)
list(SORT folders)

message("game folder dependencies:")
foreach(n ${folders})
  set(deps ${out_${n}})
  list(SORT deps)
  list(JOIN deps " " deps)
  if(NOT deps)
    set(deps "(nothing)")
  endif()
  message("  ${n} -> ${deps}")
endforeach()

# Peel off folders that include nothing still left; what remains lies on or leads into a
# cycle, and every folder left includes another one left.
set(left ${folders})
set(changed TRUE)
while(changed)
  set(changed FALSE)
  foreach(n ${left})
    set(leads FALSE)
    foreach(t ${out_${n}})
      if(t IN_LIST left)
        set(leads TRUE)
        break()
      endif()
    endforeach()
    if(NOT leads)
      list(REMOVE_ITEM left ${n})
      set(changed TRUE)
    endif()
  endforeach()
endwhile()

if(left)
  # Walk from the first folder left until one repeats: from there on it is a cycle.
  list(GET left 0 n)
  set(walk "")
  while(NOT n IN_LIST walk)
    list(APPEND walk ${n})
    foreach(t ${out_${n}})
      if(t IN_LIST left)
        set(next ${t})
        break()
      endif()
    endforeach()
    set(n ${next})
  endwhile()
  list(FIND walk ${n} start)
  list(SUBLIST walk ${start} -1 cycle)
  list(APPEND cycle ${n})
  list(JOIN cycle " -> " shown)
  set(why "")
  list(LENGTH cycle len)
  math(EXPR last "${len} - 2")
  foreach(i RANGE 0 ${last})
    math(EXPR j "${i} + 1")
    list(GET cycle ${i} a)
    list(GET cycle ${j} b)
    string(APPEND why "\n  ${a} -> ${b}: ${edge_${a}/${b}}")
  endforeach()
  message(FATAL_ERROR "Include cycle between game folders: ${shown}${why}")
endif()

if(ORDER)
  set(bad "")
  foreach(n ${folders})
    list(FIND ORDER ${n} rank)
    if(rank EQUAL -1)
      string(APPEND bad "\n  ${n} is not in the folder order; add it where its includes put it")
      continue()
    endif()
    foreach(t ${out_${n}})
      list(FIND ORDER ${t} trank)
      if(trank GREATER rank)
        string(APPEND bad "\n  ${n} -> ${t} goes up the folder order: ${edge_${n}/${t}}")
      endif()
    endforeach()
  endforeach()
  if(bad)
    list(JOIN ORDER ", " shown)
    message(FATAL_ERROR "game folders out of order (from the ground up: ${shown}):${bad}")
  endif()
endif()
