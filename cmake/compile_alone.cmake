# linesword_compile_alone(): the target check_alone, which compiles every header of the tree,
# and every source file of every target built in unity batches, on its own, syntax only, with
# the flags of the target it belongs to. A unity batch may build a file only because a
# batch-mate included what it forgot; this finds such a file (and a header that does not include
# what it uses) without a second full build: nothing is generated or linked. In a build without
# unity batches (-DLINESWORD_UNITY=OFF) every source is compiled on its own anyway, so only the
# headers are left to check. scripts/test builds it; configure with -DLINESWORD_ALONE=ON to get
# it.

# Every target defined in `dir` and below.
function(_linesword_targets_below dir out)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    _linesword_targets_below("${sub}" more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(linesword_compile_alone)
  _linesword_targets_below("${CMAKE_SOURCE_DIR}" all)
  # Which target a header belongs to: the one whose folder holds it most closely.
  # Outside the test suites a file costs less compiled once on its own than in a batch and again
  # for the check (its codegen at -Og is cheap beside its parse), so those targets build without
  # batches and skip the check below. A test file's batch-mates share GoogleTest and the
  # suite's fixtures, and the batch stays cheaper.
  set(owners "")
  foreach(t ${all})
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "STATIC_LIBRARY" OR type STREQUAL "EXECUTABLE")
      get_target_property(dir ${t} SOURCE_DIR)
      list(APPEND owners "${dir}|${t}")
      if(NOT dir MATCHES "^${CMAKE_SOURCE_DIR}/tests(/|$)")
        set_target_properties(${t} PROPERTIES UNITY_BUILD OFF)
      endif()
    endif()
  endforeach()
  set(headers "")
  foreach(top engine uikit rope vcam game app tools tests bench)
    file(GLOB_RECURSE more "${CMAKE_SOURCE_DIR}/${top}/*.h")
    list(APPEND headers ${more})
  endforeach()
  foreach(h ${headers})
    file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${h}")
    # Fixtures are data.
    if(rel MATCHES "^tests/fixtures/")
      continue()
    endif()
    # A header that its own .cpp includes first is compiled alone with that .cpp already.
    string(REGEX REPLACE "\\.h$" ".cpp" own_cpp "${h}")
    if(EXISTS "${own_cpp}")
      file(STRINGS "${own_cpp}" first REGEX "^#include" LIMIT_COUNT 1)
      if(first STREQUAL "#include \"${rel}\"")
        continue()
      endif()
    endif()
    # Its flags are those of the target that compiles its .cpp, else of one with sources in its
    # folder, else of the target in the nearest folder above it.
    get_filename_component(hdir "${h}" DIRECTORY)
    get_filename_component(base "${own_cpp}" NAME)
    set(best "")
    set(best_score -1)
    foreach(o ${owners})
      string(REPLACE "|" ";" p "${o}")
      list(GET p 0 dir)
      list(GET p 1 t)
      string(LENGTH "${dir}/" n)
      string(SUBSTRING "${h}" 0 ${n} head)
      if(NOT head STREQUAL "${dir}/")
        continue()
      endif()
      set(score ${n})
      get_target_property(srcs ${t} SOURCES)
      foreach(src ${srcs})
        if(NOT IS_ABSOLUTE "${src}")
          set(src "${dir}/${src}")
        endif()
        get_filename_component(src_dir "${src}" DIRECTORY)
        get_filename_component(src_name "${src}" NAME)
        if(src_dir STREQUAL hdir AND src_name STREQUAL base)
          math(EXPR score "${n} + 200000")
        elseif(src_dir STREQUAL hdir AND score LESS 100000)
          math(EXPR score "${n} + 100000")
        endif()
      endforeach()
      if(score GREATER best_score)
        set(best ${t})
        set(best_score ${score})
      endif()
    endforeach()
    if(best)
      set(stub "${CMAKE_BINARY_DIR}/alone/${rel}.cpp")
      if(NOT EXISTS "${stub}")
        file(WRITE "${stub}" "#include \"${rel}\"\n")
      endif()
      list(APPEND stubs_${best} "${stub}")
    endif()
  endforeach()

  # Each source once: under the target whose folder holds it, else under the first that builds
  # it (app/install_layers.cpp is built into eleven targets).
  set(seen "")
  foreach(pass home foreign)
    foreach(o ${owners})
      string(REPLACE "|" ";" p "${o}")
      list(GET p 0 dir)
      list(GET p 1 t)
      get_target_property(srcs ${t} SOURCES)
      # A target built without unity batches already compiles each source on its own.
      get_target_property(unity ${t} UNITY_BUILD)
      if(NOT unity)
        set(srcs "")
      endif()
      foreach(s ${srcs})
        if(NOT s MATCHES "\\.cpp$")
          continue()
        endif()
        if(NOT IS_ABSOLUTE "${s}")
          set(s "${dir}/${s}")
        endif()
        string(FIND "${s}" "${dir}/" at)
        if(pass STREQUAL "home" AND NOT at EQUAL 0)
          continue()
        endif()
        if(NOT s IN_LIST seen)
          list(APPEND seen "${s}")
          list(APPEND files_${t} "${s}")
        endif()
      endforeach()
    endforeach()
  endforeach()

  add_custom_target(check_alone)
  _linesword_alone_gtest_pch(pch_dir)
  foreach(o ${owners})
    string(REPLACE "|" ";" p "${o}")
    list(GET p 0 dir)
    list(GET p 1 t)
    set(files ${files_${t}} ${stubs_${t}})
    if(NOT files)
      continue()
    endif()
    add_library(${t}_alone OBJECT EXCLUDE_FROM_ALL ${files})
    set_target_properties(${t}_alone PROPERTIES UNITY_BUILD OFF)
    target_compile_options(${t}_alone PRIVATE -fsyntax-only
      $<TARGET_PROPERTY:${t},COMPILE_OPTIONS>)
    target_include_directories(${t}_alone PRIVATE $<TARGET_PROPERTY:${t},INCLUDE_DIRECTORIES>)
    target_compile_definitions(${t}_alone PRIVATE $<TARGET_PROPERTY:${t},COMPILE_DEFINITIONS>)
    get_target_property(libs ${t} LINK_LIBRARIES)
    if(libs)
      target_link_libraries(${t}_alone PRIVATE ${libs})
    endif()
    if(pch_dir AND dir MATCHES "^${CMAKE_SOURCE_DIR}/tests(/|$)")
      target_include_directories(${t}_alone BEFORE PRIVATE "${pch_dir}")
      target_compile_options(${t}_alone PRIVATE -Winvalid-pch)
      add_dependencies(${t}_alone alone_gtest_pch_file)
    endif()
    add_dependencies(check_alone ${t}_alone)
  endforeach()
endfunction()

# Half the check's time went into the test files, and half of each into parsing GoogleTest's
# header again. GCC looks for a precompiled `gtest/gtest.h.gch` in each folder it searches for
# `gtest/gtest.h`, and uses it only where that include comes before any code; anywhere else it
# reads the header beside it, which here only passes on to the real one. So the check stays what
# it was, only faster for a test file that includes GoogleTest first. The header is precompiled
# once, with the flags every test suite shares and none of a suite's own macros (GCC refuses the
# file where a macro it was built with is missing; -Winvalid-pch says so). `out` is the folder to
# search first, or empty for a compiler other than GCC.
function(_linesword_alone_gtest_pch out)
  set(${out} "" PARENT_SCOPE)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    return()
  endif()
  set(dir "${CMAKE_BINARY_DIR}/alone_pch")
  set(src "${CMAKE_BINARY_DIR}/alone_pch_src/gtest_pch.h")
  if(NOT EXISTS "${src}")
    file(WRITE "${src}" "#include <gtest/gtest.h>\n")
    file(WRITE "${dir}/gtest/gtest.h" "#include_next <gtest/gtest.h>\n")
  endif()
  # An object library compiles the header as a C++ header with the tree's flags; its "object"
  # is the precompiled header, copied to where GCC looks for it.
  set_source_files_properties("${src}" PROPERTIES LANGUAGE CXX COMPILE_OPTIONS "-xc++-header")
  add_library(alone_gtest_pch OBJECT EXCLUDE_FROM_ALL "${src}")
  set_target_properties(alone_gtest_pch PROPERTIES UNITY_BUILD OFF)
  target_link_libraries(alone_gtest_pch PRIVATE GTest::gtest)
  add_custom_command(OUTPUT "${dir}/gtest/gtest.h.gch"
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_OBJECTS:alone_gtest_pch> "${dir}/gtest/gtest.h.gch"
    DEPENDS alone_gtest_pch $<TARGET_OBJECTS:alone_gtest_pch> VERBATIM)
  add_custom_target(alone_gtest_pch_file DEPENDS "${dir}/gtest/gtest.h.gch")
  set(${out} "${dir}" PARENT_SCOPE)
endfunction()
