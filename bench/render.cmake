# render_bench: one frame of 50 spheres, 100 boxes, 20 world texts and 2 particle systems, drawn
# on a hidden 540x960 window (offscreen EGL unless SDL_VIDEODRIVER says otherwise), beside the
# CPU side alone (draw queue building) and the same scene headless.
if(TARGET engine_render AND TARGET engine_text)
  add_executable(render_bench ${CMAKE_CURRENT_LIST_DIR}/render_bench.cpp)
  target_include_directories(render_bench PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(render_bench PRIVATE engine_render engine_text benchmark::benchmark)
endif()
