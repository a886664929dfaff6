# cmake -P RunProtoc.cmake -- ARGUMENT...: runs protoc with the arguments and passes on what it says, except its warnings
# that an import is unused. A schema may import a file that none of its fields uses, so that its descriptor lists
# that file among its dependencies.
set(arguments)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(index RANGE 4 ${last})
    list(APPEND arguments "${CMAKE_ARGV${index}}")
endforeach()
execute_process(COMMAND protoc ${arguments} RESULT_VARIABLE result OUTPUT_VARIABLE said ERROR_VARIABLE said)
string(REGEX REPLACE "[^\n]*: warning: Import [^\n]* is unused\\.\n" "" said "${said}")
if(NOT said STREQUAL "")
    message(NOTICE "${said}")
endif()
if(NOT result EQUAL 0)
    message(FATAL_ERROR "protoc failed: ${result}")
endif()
