# draw_bench: draw calls of a real ball-phase frame and a real fight frame of level 1, on a
# hidden window.
if(TARGET game)
  add_executable(draw_bench ${CMAKE_CURRENT_LIST_DIR}/draw_bench.cpp ${CMAKE_SOURCE_DIR}/app/install_layers.cpp)
  target_include_directories(draw_bench PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(draw_bench PRIVATE game benchmark::benchmark)
endif()
