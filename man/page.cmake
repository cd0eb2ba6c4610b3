# Makes one manual page: the page's source with the shared sections put in, and
# its example session taken from README.md, turned into roff by scdoc and
# compressed as Debian wants it (gzip -9n: no name, no time stamp). Also writes
# the example's input, for share/doc/switchsim/examples.
#   cmake -DNAME=tollgate -DSOURCE_DIR=... -DREADME=... -DOUT_DIR=... -DSCDOC=...
#         -DGZIP=... -DPAGES=tollgate:callswitch:... [-DDATE_EPOCH=...] -P page.cmake
# An empty SCDOC writes the example alone.
cmake_minimum_required(VERSION 3.25)  # "@NAME@" is text, not a variable

file(READ ${SOURCE_DIR}/${NAME}.scd page)

foreach(part options input status)
  string(TOUPPER ${part} marker)
  if(page MATCHES "@${marker}@")
    file(READ ${SOURCE_DIR}/${part}.scd text)
    string(REPLACE "@${marker}@\n" "${text}" page "${page}")
  endif()
endforeach()

# SEE ALSO: every other page of switchsim, then the tools it talks to.
if(page MATCHES "@SEEALSO@")
  set(others "")
  string(REPLACE ":" ";" PAGES "${PAGES}")
  foreach(other IN LISTS PAGES)
    if(NOT other STREQUAL NAME)
      list(APPEND others "*${other}*(1)")
    endif()
  endforeach()
  list(JOIN others ", " others)
  string(REPLACE "@SEEALSO@" "${others}" page "${page}")
endif()

# The example: README's paragraph, command and transcript for this program,
# found under its "### NAME" heading in the examples section.
if(page MATCHES "@EXAMPLE@")
  file(READ ${README} readme)
  string(FIND "${readme}" "<!-- examples:" start)
  string(SUBSTRING "${readme}" ${start} -1 readme)
  string(FIND "${readme}" "\n### ${NAME}\n\n" at)
  if(at LESS 0)
    message(FATAL_ERROR "README.md has no example for ${NAME}")
  endif()
  string(SUBSTRING "${readme}" ${at} -1 readme)
  string(REGEX MATCH "\n### ${NAME}\n\n([^\n]*)\n\n```sh\n([^\n]*)\n```\n\n```\n" head "${readme}")
  set(about "${CMAKE_MATCH_1}")
  set(command "${CMAKE_MATCH_2}")
  string(LENGTH "${head}" skip)
  string(SUBSTRING "${readme}" ${skip} -1 readme)
  string(FIND "${readme}" "\n```" end)
  string(SUBSTRING "${readme}" 0 ${end} transcript)
  if(NOT command MATCHES "^printf '([^']*)' \\| \\./build/release/bin/${NAME} (.*)$")
    message(FATAL_ERROR "README.md's example for ${NAME} is not printf '...' | program: ${command}")
  endif()
  set(session "${CMAKE_MATCH_1}")
  set(command "printf '${CMAKE_MATCH_1}' | ${NAME} ${CMAKE_MATCH_2}")
  string(REPLACE "\\n" "\n" session "${session}")
  file(WRITE ${OUT_DIR}/examples/${NAME}.txt "${session}")
  # scdoc reads a backslash as an escape, in literal blocks too; tabs stay.
  string(REPLACE "\\" "\\\\" command "${command}")
  string(REPLACE "\\" "\\\\" transcript "${transcript}")
  string(REPLACE "_" "\\_" about "${about}")
  string(REPLACE "*" "\\*" about "${about}")
  string(CONCAT example "${about}\n\n```\n$ ${command}\n${transcript}\n```\n\n"
                "The same session, without the echo, is installed as a file:\n\n"
                "```\n$ ${NAME} < /usr/share/doc/switchsim/examples/${NAME}.txt\n"
                "$ ${NAME} --pictures ${NAME}.dot < /usr/share/doc/switchsim/examples/${NAME}.txt\n"
                "$ switchsim-film ${NAME}.dot -o ${NAME}.html\n```\n\n"
                "The last two record its pictures and make a page that replays them.")
  string(REPLACE "@EXAMPLE@" "${example}" page "${page}")
endif()

string(REPLACE "@NAME@" "${NAME}" page "${page}")
file(WRITE ${OUT_DIR}/${NAME}.scd "${page}")
if(SCDOC STREQUAL "")
  return()  # the example alone
endif()

# scdoc dates the page by SOURCE_DATE_EPOCH when it is set, else by today.
set(env "")
if(DEFINED DATE_EPOCH AND NOT DATE_EPOCH STREQUAL "")
  set(env SOURCE_DATE_EPOCH=${DATE_EPOCH})
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env ${env} ${SCDOC} INPUT_FILE ${OUT_DIR}/${NAME}.scd
                OUTPUT_FILE ${OUT_DIR}/${NAME}.1 RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE ${OUT_DIR}/${NAME}.1)
  message(FATAL_ERROR "scdoc failed on ${NAME}.scd (${status})")
endif()
execute_process(COMMAND ${GZIP} -9n -c INPUT_FILE ${OUT_DIR}/${NAME}.1
                OUTPUT_FILE ${OUT_DIR}/${NAME}.1.gz RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip failed on ${NAME}.1 (${status})")
endif()
