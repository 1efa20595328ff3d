# linesword_layer(NAME DEPS ...): a static library from every .cpp in the calling folder.
# Headers are included by their path from the repo root: #include "engine/core/transform.h".
function(linesword_layer name)
  cmake_parse_arguments(L "" "" "DEPS" ${ARGN})
  _linesword_note_deps(${name} ${L_DEPS})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT srcs)
    # A layer still being written (headers only) must not break everyone else's configure.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${L_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${L_DEPS})
endfunction()

# linesword_test_suite(NAME DEPS ...): one gtest binary from the .cpp files of the calling folder.
function(linesword_test_suite name)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  _linesword_note_deps(${name} ${T_DEPS})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    LINESWORD_FIXTURE_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# DEPS name targets (a layer, or an imported library such as SDL2::SDL2). A misspelt or
# never-defined name would otherwise reach the linker as "-lname" and fail far from its cause,
# so every name is noted here and checked once all folders are read (targets may be defined in
# any order).
function(_linesword_note_deps name)
  foreach(dep ${ARGN})
    set_property(GLOBAL APPEND PROPERTY LINESWORD_DEP_USES "${name}|${dep}")
  endforeach()
endfunction()

function(linesword_check_deps)
  get_property(uses GLOBAL PROPERTY LINESWORD_DEP_USES)
  set(bad "")
  foreach(use ${uses})
    string(REPLACE "|" ";" pair "${use}")
    list(GET pair 0 user)
    list(GET pair 1 dep)
    if(NOT TARGET ${dep})
      string(APPEND bad "\n  ${user} depends on '${dep}', which is no target")
    endif()
  endforeach()
  if(bad)
    message(FATAL_ERROR "unknown dependencies (a missing layer or library?):${bad}")
  endif()
endfunction()
