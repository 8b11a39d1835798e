# nv_library(NAME SOURCES ... DEPS ...): one static library per layer.
function(nv_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${A_DEPS})
endfunction()

# Every test runs in a HOME of its own (and XDG_CONFIG_HOME inside it), made afresh from
# the seed tests/support writes each time CTest starts, so that no test reads settings or
# files another one wrote.
set(NV_TEST_HOME_SEED "${CMAKE_BINARY_DIR}/test-home-seed")
set(NV_TEST_HOMES "${CMAKE_BINARY_DIR}/test-homes")

# The CMake lines (run when CTest starts) that make a fresh home for the test named by
# `test_expr` (a folder named by the hash of the name, as names may be long) and set the
# test's environment; `extra` is added to it.
function(nv_test_home_script out test_expr extra)
  set(${out}
    "string(MD5 id \"${test_expr}\")\n"
    "set(home \"${NV_TEST_HOMES}/\${id}\")\n"
    "file(REMOVE_RECURSE \"\${home}\")\n"
    "file(COPY \"${NV_TEST_HOME_SEED}/\" DESTINATION \"\${home}\")\n"
    "set(env [==[${extra}]==])\n"
    "list(PREPEND env \"HOME=\${home}\" \"XDG_CONFIG_HOME=\${home}/.config\")\n"
    "set_tests_properties(\"${test_expr}\" PROPERTIES ENVIRONMENT \"\${env}\")\n"
    PARENT_SCOPE)
endfunction()

# nv_test_environment(TEST [VAR=VALUE ...]): a test added with add_test gets its own home
# and the sanitizers' environment like the GoogleTest cases. (CTest reads the include files
# before such tests exist, so the environment is set here and the file only renews the home.)
function(nv_test_environment test)
  string(MD5 id "${test}")
  set(home "${NV_TEST_HOMES}/${id}")
  set_tests_properties(${test} PROPERTIES ENVIRONMENT
    "HOME=${home};XDG_CONFIG_HOME=${home}/.config;${ARGN};${NV_TEST_ENVIRONMENT}")
  set(file "${CMAKE_CURRENT_BINARY_DIR}/${id}_home.cmake")
  file(WRITE "${file}"
    "file(REMOVE_RECURSE \"${home}\")\n"
    "file(COPY \"${NV_TEST_HOME_SEED}/\" DESTINATION \"${home}\")\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${file}")
endfunction()

# nv_test(NAME SOURCES ... DEPS ...): one GoogleTest binary, registered with CTest.
# Tests find their fixtures through NV_FIXTURES and run in a HOME of their own; each carries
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
  nv_test_home_script(lines "\${test}" "${NV_TEST_ENVIRONMENT}")
  set(environment_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake")
  file(WRITE "${environment_file}" "foreach(test IN LISTS ${name}_TESTS)\n" ${lines} "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${environment_file}")
endfunction()

# nv_bench(NAME SOURCES ... LIBS ...): one benchmark binary, built with the rest and never
# run by CTest. It waits for the resources, which most benchmarks load.
function(nv_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  add_dependencies(${name} nv_resources)
endfunction()
