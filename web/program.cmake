# How a program is linked for the page: one script that holds its WebAssembly,
# so that the page works from a file on disk, where no fetch() reaches a .wasm.
#
# The program waits at each read for the page's next line (Asyncify), catches
# C++ exceptions (the end of input, running out of memory), and grows its
# memory up to a ceiling, past which `new` fails as natively and the program
# says "out of memory". The page calls SwitchsimProgram({switchsim, arguments,
# onExit}) and hears the exit status through onExit.
add_compile_options(-fexceptions)
set(SWITCHSIM_WAIT_STACK 65536)  # bytes of stack a waiting program keeps (Asyncify)
add_compile_definitions(SWITCHSIM_WAIT_STACK=${SWITCHSIM_WAIT_STACK})

set(SWITCHSIM_WEB_MEMORY_CEILING 268435456 CACHE STRING
    "The most memory a program may have in the page, in bytes")

function(switchsim_web_program program)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "CEILING" "")
  if(NOT arg_CEILING)
    set(arg_CEILING ${SWITCHSIM_WEB_MEMORY_CEILING})
  endif()
  target_link_options(${program} PRIVATE
    -fexceptions
    -sASYNCIFY=1
    -sASYNCIFY_STACK_SIZE=${SWITCHSIM_WAIT_STACK}
    -sMODULARIZE=1
    -sEXPORT_NAME=SwitchsimProgram
    -sINVOKE_RUN=0
    -sEXIT_RUNTIME=1
    -sEXPORTED_RUNTIME_METHODS=callMain
    -sSINGLE_FILE=1
    -sENVIRONMENT=web,node
    -sFILESYSTEM=0
    -sALLOW_MEMORY_GROWTH=1
    -sMAXIMUM_MEMORY=${arg_CEILING}
    -sABORTING_MALLOC=0)
endfunction()
