# Compiles SOURCE into PROGRAM with the README's one-line recipe,
#   c++ -std=c++17 light_service.cpp $(pkg-config --cflags --libs qorlight)
# with COMPILER for c++ and this build's FLAGS, finding qorlight.pc in PKG_CONFIG_PATH only; then
# runs PROGRAM through RUNNER (a list: the command and its first arguments).
get_filename_component(program_dir "${PROGRAM}" DIRECTORY)
file(MAKE_DIRECTORY "${program_dir}")
set(command "'${COMPILER}' ${FLAGS} -std=c++17 '${SOURCE}' $(pkg-config --cflags --libs qorlight)")
string(APPEND command " -o '${PROGRAM}'")
message(STATUS "${command}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env "PKG_CONFIG_PATH=${PKG_CONFIG_PATH}"
                        --unset=PKG_CONFIG_LIBDIR sh -c "${command}"
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the pkg-config command line failed")
endif()
execute_process(COMMAND ${RUNNER} "${PROGRAM}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} failed: ${result}")
endif()
