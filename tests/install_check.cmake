# Installs the build into a fresh prefix and runs one installed program: the
# programs must land in bin/, README, the changelog and the copyright in
# share/doc/switchsim, switchsim-film beside the programs, and run from there.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DPROGRAM=... -P install_check.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()
foreach(file bin/${PROGRAM} bin/switchsim-film share/doc/switchsim/README.md
             share/doc/switchsim/copyright share/doc/switchsim/changelog.gz)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
file(WRITE ${PREFIX}/session.txt "0\n")
execute_process(COMMAND ${PREFIX}/bin/${PROGRAM} INPUT_FILE ${PREFIX}/session.txt
                OUTPUT_VARIABLE output RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR output STREQUAL "")
  message(FATAL_ERROR "the installed ${PROGRAM} did not run: status ${status}, output: ${output}")
endif()
execute_process(COMMAND ${PREFIX}/bin/${PROGRAM} --version OUTPUT_VARIABLE version)
if(NOT version MATCHES "^${PROGRAM} \\(switchsim\\) ")
  message(FATAL_ERROR "the installed ${PROGRAM} --version said: ${version}")
endif()
file(REMOVE_RECURSE ${PREFIX})
