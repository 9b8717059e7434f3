# Installs the build into a fresh prefix and runs the test binary's installed-program tests on it.
# -DBUILD=<build dir> -DPREFIX=<temporary prefix> -DTEST_BINARY=<test executable>
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env PLANORA_INSTALLED_PREFIX=${PREFIX} QT_QPA_PLATFORM=offscreen
                        ${TEST_BINARY} --gtest_filter=InstalledProgram.*
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
message("${out}")
if(NOT rc EQUAL 0 OR out MATCHES "SKIPPED" OR NOT out MATCHES "PASSED")
  message(FATAL_ERROR "the installed program's tests failed")
endif()
file(REMOVE_RECURSE ${PREFIX})
