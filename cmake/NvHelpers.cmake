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
    NV_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  add_dependencies(${name} nv_resources)
  string(REGEX REPLACE "^test_" "" label ${name})
  gtest_discover_tests(${name}
    PROPERTIES LABELS ${label} ENVIRONMENT "HOME=${CMAKE_BINARY_DIR}/test-home;${NV_TEST_ENVIRONMENT}" ${A_PROPERTIES}
    DISCOVERY_TIMEOUT 60)
endfunction()
