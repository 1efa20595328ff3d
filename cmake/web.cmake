# The web build's libraries (included by deps.cmake under emscripten), as the same target names
# the desktop finds with find_package, so the layers' CMakeLists stay as they are.
#   LINESWORD_WEB_DEPS   prefix the wasm libraries were built into (web/deps/build_deps.sh)
if(NOT LINESWORD_WEB_DEPS OR NOT EXISTS "${LINESWORD_WEB_DEPS}/done")
  message(FATAL_ERROR "LINESWORD_WEB_DEPS must name a finished web dependency build "
                      "(web/deps/build_deps.sh prints it; scripts/web passes it)")
endif()
set(web_inc "${LINESWORD_WEB_DEPS}/include")
# clang's extra warning, which g++ does not have, for two fields kept for later use.
add_compile_options(-Wno-unused-private-field)
set(web_lib "${LINESWORD_WEB_DEPS}/lib")

# The header-only libraries come from the installed -dev packages. /usr/include itself cannot
# be on the path (its libc headers would shadow emscripten's), so each one is linked into a
# folder of its own.
set(host_inc "${CMAKE_BINARY_DIR}/host-include")
foreach(dir spdlog fmt glm nlohmann CLI tweeny)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing: scripts/deps installs it")
  endif()
  file(MAKE_DIRECTORY "${host_inc}")
  file(CREATE_LINK "/usr/include/${dir}" "${host_inc}/${dir}" SYMBOLIC)
endforeach()
foreach(h stb_image.h stb_image_write.h)
  file(CREATE_LINK "/usr/include/stb/${h}" "${host_inc}/${h}" SYMBOLIC)
endforeach()

# Full paths to the archives: a bare -lSDL2 would make emcc fetch its own port instead.
function(_web_library name)
  cmake_parse_arguments(W "" "" "INCLUDES;LIBS;DEFINES;DEPS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs "")
  foreach(l ${W_LIBS})
    list(APPEND libs "${web_lib}/lib${l}.a")
  endforeach()
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${W_INCLUDES}"
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${W_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${libs};${W_DEPS}"
    INTERFACE_COMPILE_DEFINITIONS "${W_DEFINES}")
endfunction()

_web_library(SDL2::SDL2 INCLUDES "${web_inc}" "${web_inc}/SDL2" LIBS SDL2)
_web_library(SDL2_ttf::SDL2_ttf INCLUDES "${web_inc}/SDL2" LIBS SDL2_ttf freetype DEPS SDL2::SDL2)
_web_library(SDL2_mixer::SDL2_mixer INCLUDES "${web_inc}/SDL2" LIBS SDL2_mixer DEPS SDL2::SDL2)
_web_library(SQLite::SQLite3 INCLUDES "${web_inc}" LIBS sqlite3)
_web_library(spdlog::spdlog INCLUDES "${host_inc}" DEFINES SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY)
_web_library(glm::glm INCLUDES "${host_inc}")
_web_library(nlohmann_json::nlohmann_json INCLUDES "${host_inc}")
_web_library(CLI11::CLI11 INCLUDES "${host_inc}")
set(TWEENY_INCLUDE_DIR "${host_inc}")
# GL comes from emscripten's WebGL 2 bindings; the loader's header is our own small stand-in.
_web_library(PkgConfig::EPOXY INCLUDES "${CMAKE_SOURCE_DIR}/engine/web/include")
# stb's implementations are compiled into the web layer (Debian's libstb.so holds them natively).
_web_library(PkgConfig::STB INCLUDES "${host_inc}" DEPS engine_web)

add_library(bullet_deps INTERFACE)
target_include_directories(bullet_deps SYSTEM INTERFACE "${web_inc}/bullet")
foreach(l BulletSoftBody BulletDynamics BulletCollision LinearMath)
  target_link_libraries(bullet_deps INTERFACE "${web_lib}/lib${l}.a")
endforeach()

# Exception catching costs every call a JS round trip in this emscripten, so it is compiled
# only into the files that catch; a throw elsewhere still unwinds to them. Files are found by
# their `catch (`, so a new one is never left to abort where the desktop would catch.
function(linesword_web_exceptions)
  set(targets "")
  _web_collect_targets("${CMAKE_SOURCE_DIR}" targets)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      continue()
    endif()
    get_target_property(srcs ${t} SOURCES)
    get_target_property(sdir ${t} SOURCE_DIR)
    foreach(src ${srcs})
      if(NOT IS_ABSOLUTE "${src}")
        set(src "${sdir}/${src}")
      endif()
      if(NOT src MATCHES "\\.cpp$")
        continue()
      endif()
      file(STRINGS "${src}" hits REGEX "catch[ \t]*\\(")
      if(hits)
        set_property(SOURCE "${src}" TARGET_DIRECTORY ${t} APPEND PROPERTY COMPILE_OPTIONS
          -fexceptions)
      endif()
    endforeach()
  endforeach()
endfunction()

function(_web_collect_targets dir out)
  get_property(here DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  set(all ${${out}} ${here})
  foreach(s ${subs})
    _web_collect_targets("${s}" all)
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()
