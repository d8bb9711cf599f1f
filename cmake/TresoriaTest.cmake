# tresoria_add_test(<name> SOURCES a.cpp ... LIBS lib ...)
# One Qt Test executable registered with CTest. Tests run headless and never
# depend on the machine's locale: each sets the locales it needs itself.
function(tresoria_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE tresoria_test_support)
  # Waits for what the program does last as long as a busy machine needs.
  target_compile_options(${name} PRIVATE -include ${PROJECT_SOURCE_DIR}/tests/support/attentes.h)
  add_test(NAME ${name} COMMAND ${name})
  # Each test carries its folder as a label, and each folder has a target
  # building its tests only (the sanitizer build of CI builds a few folders).
  # Each test has a home of its own: the settings file, the single-instance
  # channel and Qt's test folders all hang off it, and tests run in parallel.
  get_filename_component(dossier ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(home ${CMAKE_BINARY_DIR}/tests/home/${name})
  file(MAKE_DIRECTORY ${home}/.config)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;LC_ALL=C.UTF-8;HOME=${home};XDG_CONFIG_HOME=${home}/.config;XDG_DATA_HOME=${home}/.local/share;XDG_CACHE_HOME=${home}/.cache"
    LABELS ${dossier}
    TIMEOUT 1200)
  if(NOT TARGET tests_${dossier})
    add_custom_target(tests_${dossier})
  endif()
  add_dependencies(tests_${dossier} ${name})
endfunction()

# tresoria_add_tests(LIBS lib ...)
# Every test_<unit>.cpp of the calling folder is one Qt Test executable whose
# CTest name is the file's name; each links the libraries given.
function(tresoria_add_tests)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  foreach(source ${sources})
    get_filename_component(name ${source} NAME_WE)
    tresoria_add_test(${name} SOURCES ${source} LIBS ${T_LIBS})
  endforeach()
endfunction()

# tresoria_add_test_locale(<name> <locale>)
# The test <name> registered again as <name>@<locale>, run as a user's session
# under that locale runs the program: LC_ALL and LANG set before it starts.
# Qt takes the marks from those names alone, so the locale need not be
# installed on the machine. It has a home of its own, as every test has.
function(tresoria_add_test_locale name locale)
  set(nom ${name}@${locale})
  get_filename_component(dossier ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(home ${CMAKE_BINARY_DIR}/tests/home/${nom})
  file(MAKE_DIRECTORY ${home}/.config)
  add_test(NAME ${nom} COMMAND ${name})
  set_tests_properties(${nom} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=${locale};LC_ALL=${locale};HOME=${home};XDG_CONFIG_HOME=${home}/.config;XDG_DATA_HOME=${home}/.local/share;XDG_CACHE_HOME=${home}/.cache"
    LABELS ${dossier}
    TIMEOUT 1200)
endfunction()
