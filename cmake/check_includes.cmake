# cmake -DROOT=<tree> -P check_includes.cmake
# Fails when a file includes a header of a layer above it: engine/ knows only engine/; uikit/,
# rope/ and vcam/ know only engine/ and themselves; game/ knows those but not app/.
#
# Inside game/ the folders stand on floors, bottom first (game_floors below). A folder uses
# itself and the folders of the floors below its own, never one beside it or above it:
#
#   content              the tables: nothing else of game/
#   core                 shell services (event bus, player data, trace, audio, kinds)
#   bridge camera ui/framework
#                        native bridges; the camera rig; the window manager and window base
#   pieces               what a layout is made of: boxes, gadgets, balls, reference strokes
#   drawing fight        the stroke; the fighters and the sword
#   level                the level flow, which assembles all of the above
#   ui/screens           the windows
#   autoplay             the bots, which read the screens and touch like a finger
#
# The files directly in game/ (registration, scene entry, window catalog) wire every folder
# together and may use all of them. The pieces, the stroke and the fighters reach back into
# the level flow that builds them only through its shared state, game/level/level_flow.h.
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT)
  message(FATAL_ERROR "ROOT is not set")
endif()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)
set(allowed_engine engine)
set(allowed_uikit engine uikit)
set(allowed_rope engine rope)
set(allowed_vcam engine vcam)
set(allowed_game engine uikit rope vcam game)
set(layer_names engine uikit rope vcam game app)

set(game_floors "content" "core" "bridge camera ui/framework" "pieces" "drawing fight" "level"
  "ui/screens" "autoplay")
set(game_shared "game/level/level_flow.h")
set(game_shared_from_floor 3)  # the pieces and above

set(game_folders "")
set(floor 0)
foreach(names ${game_floors})
  string(REPLACE " " ";" names "${names}")
  foreach(folder ${names})
    list(APPEND game_folders ${folder})
    set(floor_${folder} ${floor})
  endforeach()
  math(EXPR floor "${floor} + 1")
endforeach()
set(root_floor ${floor})

# The game folder of `path` (relative to game/): the listed folder it lies in, "." for a file
# directly in game/, or "?" for an unlisted folder.
function(game_folder_of path out)
  if(NOT path MATCHES "/")
    set(${out} "." PARENT_SCOPE)
    return()
  endif()
  foreach(folder ${game_folders})
    string(LENGTH "${folder}/" n)
    string(SUBSTRING "${path}" 0 ${n} head)
    if(head STREQUAL "${folder}/")
      set(${out} "${folder}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "?" PARENT_SCOPE)
endfunction()

set(bad "")
foreach(layer engine uikit rope vcam game)
  file(GLOB_RECURSE files "${ROOT}/${layer}/*.h" "${ROOT}/${layer}/*.cpp" "${ROOT}/${layer}/*.inc")
  foreach(f ${files})
    file(RELATIVE_PATH rel "${ROOT}" "${f}")
    if(layer STREQUAL "game")
      file(RELATIVE_PATH in_game "${ROOT}/game" "${f}")
      game_folder_of("${in_game}" own)
      if(own STREQUAL "?")
        string(APPEND bad "\n  ${rel}: its folder is on no floor of game/ (add it to game_floors)")
        continue()
      endif()
      if(own STREQUAL ".")
        set(own_floor ${root_floor})
      else()
        set(own_floor ${floor_${own}})
      endif()
    endif()
    file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"/]+)/.*" "\\1" top "${line}")
      if(top STREQUAL line OR NOT top IN_LIST layer_names)
        continue()  # a local or library header
      endif()
      string(STRIP "${line}" line)
      if(NOT top IN_LIST allowed_${layer})
        string(APPEND bad "\n  ${rel}: ${line} (${layer}/ may not use ${top}/)")
        continue()
      endif()
      if(NOT layer STREQUAL "game" OR NOT top STREQUAL "game")
        continue()
      endif()
      string(REGEX REPLACE "^[^\"]*\"game/([^\"]+)\".*" "\\1" target "${line}")
      if(own STREQUAL "." OR "game/${target}" IN_LIST game_shared AND own_floor GREATER_EQUAL
          game_shared_from_floor)
        continue()
      endif()
      game_folder_of("${target}" used)
      if(used STREQUAL own)
        continue()
      endif()
      if(used STREQUAL "." OR used STREQUAL "?")
        string(APPEND bad "\n  ${rel}: ${line} (game/${own}/ may not use the files of game/ itself)")
        continue()
      endif()
      if(NOT floor_${used} LESS own_floor)
        string(APPEND bad "\n  ${rel}: ${line} (game/${own}/ may not use game/${used}/)")
      endif()
    endforeach()
  endforeach()
endforeach()
if(bad)
  message(FATAL_ERROR "upward includes:${bad}")
endif()
message(STATUS "layering: every include points down")
