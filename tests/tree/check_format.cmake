# SPDX-License-Identifier: MIT
# Fails when a C++ source of the tree differs from what clang-format makes of it; the message names
# the files and the lines. Run `clang-format -i` on them to mend.
set(sources)
foreach(dir src tests tools bench fuzz)
    file(GLOB_RECURSE found ${ROOT}/${dir}/*.cpp ${ROOT}/${dir}/*.h)
    list(APPEND sources ${found})
endforeach()
list(FILTER sources EXCLUDE REGEX "/build[^/]*/")
list(LENGTH sources count)
if(count EQUAL 0)
    message(FATAL_ERROR "no C++ sources found under ${ROOT}")
endif()
execute_process(
    COMMAND ${CLANG_FORMAT} --dry-run -Werror --style=file ${sources}
    WORKING_DIRECTORY ${ROOT}
    RESULT_VARIABLE result
    ERROR_VARIABLE complaints)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "files not formatted as .clang-format says:\n${complaints}")
endif()
message(STATUS "${count} sources formatted as .clang-format says")
