add_executable(physics_bench ${CMAKE_CURRENT_LIST_DIR}/physics_bench.cpp)
target_include_directories(physics_bench PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(physics_bench PRIVATE engine_physics bullet_deps benchmark::benchmark)
