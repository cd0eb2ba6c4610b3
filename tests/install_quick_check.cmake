# The quick start, then installing and packaging, in a build folder of their
# own: after `cmake --build --preset programs` (here the programs target of
# one program, to keep the test short) `cmake --install` and `cpack` must
# work, and build no test.
#   cmake -DSOURCE=... -DWORK=... -DCPACK=... -P install_quick_check.cmake
file(REMOVE_RECURSE ${WORK})
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed (${status}):\n${out}\n${err}")
  endif()
endfunction()
set(build ${WORK}/build)
run(${CMAKE_COMMAND} -S ${SOURCE} -B ${build} -DCMAKE_BUILD_TYPE=Release
    -DSWITCHSIM_ONLY=tollgate)
run(${CMAKE_COMMAND} --build ${build} --target programs -j 2)
run(${CMAKE_COMMAND} --install ${build} --prefix ${WORK}/prefix)
set(installed bin/tollgate bin/switchsim-film share/doc/switchsim/README.md
              share/doc/switchsim/copyright share/doc/switchsim/changelog.gz
              share/doc/switchsim/examples/tollgate.txt)
find_program(scdoc scdoc)
if(scdoc)
  list(APPEND installed share/man/man1/tollgate.1.gz)
endif()
foreach(file IN LISTS installed)
  if(NOT EXISTS ${WORK}/prefix/${file})
    message(FATAL_ERROR "not installed after the quick build: ${file}")
  endif()
endforeach()
# The Debian generator asks dpkg-shlibdeps for the package's dependencies.
find_program(shlibdeps dpkg-shlibdeps)
if(shlibdeps)
  execute_process(COMMAND ${CPACK} -G DEB WORKING_DIRECTORY ${build} RESULT_VARIABLE status
                  OUTPUT_VARIABLE out ERROR_VARIABLE err)
  file(GLOB packages ${build}/switchsim_*.deb)
  if(NOT status EQUAL 0 OR NOT packages)
    message(FATAL_ERROR "cpack after the quick build failed (${status}):\n${out}\n${err}")
  endif()
else()
  message(STATUS "dpkg-shlibdeps not installed: the package is not tried")
endif()
file(GLOB_RECURSE tests_built ${build}/tests/*_test)
if(tests_built)
  message(FATAL_ERROR "installing or packaging built tests: ${tests_built}")
endif()
file(REMOVE_RECURSE ${WORK})
