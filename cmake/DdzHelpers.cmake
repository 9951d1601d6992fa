# Small helpers shared by every folder's CMakeLists.txt.

# ddz_add_test(<name> SOURCES <files...> LIBS <targets...>)
# One GoogleTest executable whose cases CTest lists one by one.
function(ddz_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  # test_main (tests/support) is GoogleTest's main with the default writable folder in a scratch folder.
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock test_main)
  # The trees are compiled in; scripts/test also exports DDZ_SOURCE_DIR and DDZ_BINARY_DIR.
  # (A discovered test's ENVIRONMENT can carry only one variable.)
  target_compile_definitions(${name} PRIVATE
    DDZ_SOURCE_DIR_DEFAULT="${PROJECT_SOURCE_DIR}" DDZ_BINARY_DIR_DEFAULT="${PROJECT_BINARY_DIR}")
  # NO_PRETTY_VALUES: a case is listed under its own name (every parameterised suite names its cases), the
  # same in CTest as in --gtest_filter, never under a print of its parameter's bytes.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES
                       PROPERTIES ENVIRONMENT "DDZ_PYTHON=${DDZ_PYTHON}")
endfunction()

# ddz_add_bench(<name> SOURCES <files...> LIBS <targets...>)
function(ddz_add_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
  # As for the tests: the trees compiled in (the test servers' scripts are found from the source tree).
  target_compile_definitions(${name} PRIVATE
    DDZ_SOURCE_DIR_DEFAULT="${PROJECT_SOURCE_DIR}" DDZ_BINARY_DIR_DEFAULT="${PROJECT_BINARY_DIR}")
endfunction()

# Adds every subfolder of the current folder that has a CMakeLists.txt.
function(ddz_add_subfolders)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
