# SPDX-License-Identifier: MIT
# Compiles SOURCE into PROGRAM with the README's pkg-config recipe for a stage,
#   libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' build/release/CMakeCache.txt)
#   export PKG_CONFIG_PATH="$STAGE/$libdir/pkgconfig"
#   c++ -std=c++17 light_service.cpp $(pkg-config --cflags --libs qorlight)
# with BUILD_DIR, the build installed into STAGE, for build/release, COMPILER for c++ and this
# build's FLAGS; then runs PROGRAM through RUNNER (a list: the command and its first arguments).
get_filename_component(program_dir "${PROGRAM}" DIRECTORY)
file(MAKE_DIRECTORY "${program_dir}")
set(command "libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' '${BUILD_DIR}/CMakeCache.txt')")
string(APPEND command " && export PKG_CONFIG_PATH=\"${STAGE}/$libdir/pkgconfig\"")
string(APPEND command " && '${COMPILER}' ${FLAGS} -std=c++17 '${SOURCE}'")
string(APPEND command " $(pkg-config --cflags --libs qorlight) -o '${PROGRAM}'")
message(STATUS "${command}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=PKG_CONFIG_PATH --unset=PKG_CONFIG_LIBDIR
                        sh -c "${command}"
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the pkg-config command lines failed")
endif()
execute_process(COMMAND ${RUNNER} "${PROGRAM}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} failed: ${result}")
endif()
