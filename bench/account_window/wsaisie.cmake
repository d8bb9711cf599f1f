# The entry window's benchmark (included by this folder's CMakeLists.txt).
add_executable(bench_wsaisie ${CMAKE_CURRENT_LIST_DIR}/bench_wsaisie.cpp)
target_link_libraries(bench_wsaisie PRIVATE tresoria_account_window tresoria_test_support Qt6::Test benchmark::benchmark)
