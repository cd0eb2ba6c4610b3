# Installs the build into a fresh prefix and runs one installed program: the
# programs must land in bin/, README, the changelog, the copyright and the
# example sessions in share/doc/switchsim, switchsim-film beside the
# programs, the manual pages (where scdoc is found) in share/man/man1, and run
# from there.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DPROGRAM=... -P install_check.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()
set(installed bin/${PROGRAM} bin/switchsim-film share/doc/switchsim/README.md
              share/doc/switchsim/copyright share/doc/switchsim/changelog.gz
              share/doc/switchsim/examples/${PROGRAM}.txt)
find_program(scdoc scdoc)
if(scdoc)
  list(APPEND installed share/man/man1/${PROGRAM}.1.gz share/man/man1/switchsim-film.1.gz)
endif()
foreach(file IN LISTS installed)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
# The installed README points at nothing that is not installed.
file(READ ${PREFIX}/share/doc/switchsim/README.md readme)
if(readme MATCHES "build/release|docs/|bench/|tools/")
  message(FATAL_ERROR "the installed README points into the source tree: ${CMAKE_MATCH_0}")
endif()
# The installed example runs to its end.
execute_process(COMMAND ${PREFIX}/bin/${PROGRAM}
                INPUT_FILE ${PREFIX}/share/doc/switchsim/examples/${PROGRAM}.txt
                OUTPUT_VARIABLE output RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT output MATCHES "(END COMPUTATION|end computation)\n?$")
  message(FATAL_ERROR "the installed ${PROGRAM} did not run its example: status ${status}, "
                      "output: ${output}")
endif()
execute_process(COMMAND ${PREFIX}/bin/${PROGRAM} --version OUTPUT_VARIABLE version)
if(NOT version MATCHES "^${PROGRAM} \\(switchsim\\) ")
  message(FATAL_ERROR "the installed ${PROGRAM} --version said: ${version}")
endif()
file(REMOVE_RECURSE ${PREFIX})
