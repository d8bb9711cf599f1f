# What the account window waits for when the account is saved (included by
# this folder's CMakeLists.txt).
add_executable(bench_sauvegarde ${CMAKE_CURRENT_LIST_DIR}/bench_sauvegarde.cpp)
target_link_libraries(bench_sauvegarde PRIVATE tresoria_account_window tresoria_shell tresoria_test_support Qt6::Test benchmark::benchmark)
