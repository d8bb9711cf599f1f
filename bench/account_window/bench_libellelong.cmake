# The account window repainted, resized and closed with a libellé of millions
# of letters on screen (included by this folder's CMakeLists.txt).
add_executable(bench_libellelong ${CMAKE_CURRENT_LIST_DIR}/bench_libellelong.cpp)
target_link_libraries(bench_libellelong PRIVATE tresoria_account_window tresoria_shell tresoria_test_support Qt6::Test benchmark::benchmark)
