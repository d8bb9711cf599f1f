# The entry window's tests (included by this folder's CMakeLists.txt).
tresoria_add_test(test_wsaisie SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_wsaisie.cpp
  LIBS tresoria_account_window)
