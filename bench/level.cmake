# level_bench: level 1's assembly and its ball phase through the game, beside the same bodies
# stepped straight on Bullet.
if(TARGET game)
  add_executable(level_bench ${CMAKE_CURRENT_LIST_DIR}/level_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/raw_twin.cpp ${CMAKE_SOURCE_DIR}/app/install_layers.cpp)
  target_include_directories(level_bench PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(level_bench PRIVATE game bullet_deps benchmark::benchmark)
endif()
