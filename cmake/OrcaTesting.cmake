# GoogleTest from the sources Debian's googletest package installs, so that the
# native, sanitizer and MinGW builds all use a GoogleTest built like the code under test.
set(GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest source tree")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
add_subdirectory(${GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

set(ORCA_TEST_WORK_DIR ${CMAKE_BINARY_DIR}/testwork)

# On Linux the applets find the host library beside them through their RUNPATH; the
# sanitizers' dlopen interceptor hides the caller, so tests name the folder as well.
if(WIN32)
  set(ORCA_LIBRARY_PATH_VARIABLE "ORCA_UNUSED=")
else()
  set(ORCA_LIBRARY_PATH_VARIABLE "LD_LIBRARY_PATH=")
endif()

# orca_add_test(name SOURCES ... [LIBRARIES ...] [ARGS ...] [ENVIRONMENT ...])
# One GoogleTest executable, run by CTest as one test in a scratch working directory
# of its own (tests place HAP and configuration files there).
function(orca_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBRARIES;ARGS;ENVIRONMENT" ${ARGN})
  if(NOT TARGET ${name})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBRARIES} gtest gtest_main)
  endif()
  orca_add_test_run(${name} ${name} ARGS ${T_ARGS} ENVIRONMENT ${T_ENVIRONMENT})
endfunction()

# Registers one more CTest run of an existing test executable.
function(orca_add_test_run testname executable)
  cmake_parse_arguments(T "" "" "ARGS;ENVIRONMENT" ${ARGN})
  set(work ${ORCA_TEST_WORK_DIR}/${testname})
  file(MAKE_DIRECTORY ${work})
  add_test(NAME ${testname} COMMAND ${executable} ${T_ARGS} WORKING_DIRECTORY ${work})
  set_tests_properties(${testname} PROPERTIES
    ENVIRONMENT "ORCA_BIN_DIR=${ORCA_BIN_DIR};${ORCA_LIBRARY_PATH_VARIABLE}${ORCA_BIN_DIR};${T_ENVIRONMENT}"
    TIMEOUT 900)
endfunction()
