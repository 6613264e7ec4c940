# SPDX-License-Identifier: MIT
# Included before the project by a configure that must not need the test libraries: every search
# for GoogleTest or Google Benchmark fails, as on a machine where they are not installed.
macro(hide_test_packages method name)
    if("${name}" MATCHES "^(GTest|GMock|benchmark)$")
        message(FATAL_ERROR "hidden test package looked for: ${name}")
    endif()
endmacro()
cmake_language(SET_DEPENDENCY_PROVIDER hide_test_packages SUPPORTED_METHODS FIND_PACKAGE)
