# fight_bench: one frame of level 1's fight with its HUD and damage numbers, headless.
if(TARGET game)
  add_executable(fight_bench ${CMAKE_CURRENT_LIST_DIR}/fight_bench.cpp ${CMAKE_SOURCE_DIR}/app/install_layers.cpp)
  target_include_directories(fight_bench PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(fight_bench PRIVATE game benchmark::benchmark)
endif()
