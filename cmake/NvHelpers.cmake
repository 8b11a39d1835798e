# nv_library(NAME SOURCES ... DEPS ...): one static library per layer.
function(nv_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${A_DEPS})
endfunction()

# nv_test(NAME SOURCES ... DEPS ...): one GoogleTest binary, registered with CTest.
# Tests find their fixtures through NV_FIXTURES and run in a temporary HOME; each carries
# its binary's name as a label (test_network: "network"), so that `ctest -L` picks layers.
function(nv_test name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;PROPERTIES" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} nv_testsupport GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    NV_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures"
    NV_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    NV_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  add_dependencies(${name} nv_resources)
  string(REGEX REPLACE "^test_" "" label ${name})
  gtest_discover_tests(${name}
    PROPERTIES LABELS ${label} ${A_PROPERTIES}
    DISCOVERY_TIMEOUT 60)
  # The environment goes through a file of our own, read after the discovered tests: the
  # discovery script splits a list-valued property, so every variable after the first
  # (the sanitizers' options and suppressions) would be lost.
  set(environment "HOME=${CMAKE_BINARY_DIR}/test-home" ${NV_TEST_ENVIRONMENT})
  set(environment_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake")
  file(WRITE "${environment_file}"
    "foreach(test IN LISTS ${name}_TESTS)\n"
    "  set_tests_properties(\"\${test}\" PROPERTIES ENVIRONMENT [==[${environment}]==])\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${environment_file}")
endfunction()
