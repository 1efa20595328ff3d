# rope_bench: a 60-particle rope lying across 20 boxes with collisions on, beside the same
# scene without the rope and a bare Bullet soft-body rope over the same boxes.
if(TARGET rope)
  add_executable(rope_bench ${CMAKE_CURRENT_LIST_DIR}/rope_bench.cpp)
  target_include_directories(rope_bench PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(rope_bench PRIVATE rope bullet_deps benchmark::benchmark)
endif()
