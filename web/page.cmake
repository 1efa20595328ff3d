# The page: the game linked to linesword.js + .wasm + .data, with the page's own files beside
# them in site/ (index.html, manifest, service worker, icons). Included by app/ under emscripten.
set(site "${CMAKE_BINARY_DIR}/site")
set(font "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
if(NOT EXISTS "${font}")
  message(FATAL_ERROR "${font} is missing: scripts/deps installs fonts-dejavu-core")
endif()
set_target_properties(linesword PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${site}"
  # emcc's JS optimiser finds Debian's node modules (acorn) only on this path.
  CXX_LINKER_LAUNCHER "env;NODE_PATH=/usr/share/nodejs")
target_link_options(linesword PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  # The frame loop yields to the browser once a frame (see engine/render/window.cpp); only
  # the direct calls down to that yield are rewritten, so the rest runs at full speed.
  -sASYNCIFY -sASYNCIFY_IGNORE_INDIRECT=1 -sASYNCIFY_STACK_SIZE=65536
  "-sASYNCIFY_IMPORTS=['linesword_wait_for_browser_frame']"
  # SDL's audio resumes on the first touch through these (a file: the names start with '$').
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library_funcs.json"
  -sDISABLE_EXCEPTION_CATCHING=0 --profiling-funcs
  -sFORCE_FILESYSTEM=1 -lidbfs.js -sENVIRONMENT=web -sEXIT_RUNTIME=0
  "-sEXPORTED_RUNTIME_METHODS=['FS']"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/page/pre.js"
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/page/library_store.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${font}@/assets/Fonts/DejaVuSans.ttf")
set_property(TARGET linesword APPEND PROPERTY LINK_DEPENDS
  "${CMAKE_SOURCE_DIR}/web/page/pre.js" "${CMAKE_SOURCE_DIR}/web/page/library_store.js")

# Page files, the icons and the service worker, whose cache is named by a hash of what it
# caches, so a new build replaces the old cache and an unchanged one keeps it.
file(GLOB page_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/web/page/*")
add_custom_command(OUTPUT "${site}/sw.js" "${site}/index.html" "${site}/icon-512.png"
  COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR}/web/page -DSITE=${site}
          -P ${CMAKE_SOURCE_DIR}/web/site.cmake
  COMMAND node ${CMAKE_SOURCE_DIR}/web/tools/make_icons.mjs ${site}
  DEPENDS linesword ${page_files} ${CMAKE_SOURCE_DIR}/web/site.cmake
          ${CMAKE_SOURCE_DIR}/web/tools/make_icons.mjs
  VERBATIM)
add_custom_target(linesword_site ALL DEPENDS "${site}/sw.js")

# The page's benchmark: level 1 headless in the browser, the same work as the native
# BM_BallPhase/50 and BM_FightFrame (web/bench). Built for the browser tests, not served.
set(page_bench_dir "${CMAKE_BINARY_DIR}/page-bench")
add_executable(linesword_page_bench EXCLUDE_FROM_ALL
  ${CMAKE_SOURCE_DIR}/web/bench/page_bench.cpp ${CMAKE_SOURCE_DIR}/app/install_layers.cpp)
target_include_directories(linesword_page_bench PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(linesword_page_bench PRIVATE game)
set_target_properties(linesword_page_bench PROPERTIES SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY "${page_bench_dir}" CXX_LINKER_LAUNCHER "env;NODE_PATH=/usr/share/nodejs")
target_link_options(linesword_page_bench PRIVATE
  # It draws nothing, but links the renderer, whose shadow pass calls WebGL 2 functions.
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sDISABLE_EXCEPTION_CATCHING=0
  -sENVIRONMENT=web -sEXIT_RUNTIME=1
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library_funcs.json"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${font}@/assets/Fonts/DejaVuSans.ttf")
add_custom_command(TARGET linesword_page_bench POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/bench/index.html ${page_bench_dir}/
  VERBATIM)
