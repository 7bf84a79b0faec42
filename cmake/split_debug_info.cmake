# SPDX-License-Identifier: MIT
# Splits the debug information off the shared library LIBRARY (in the build tree) as Debian
# packages keep it, run at install time (DESTDIR and CMAKE_INSTALL_PREFIX as the install sets
# them). With MODE "strip", strips the installed copy INSTALLED_NAME in LIBDIR as dh_strip does
# and gives it a debug link; with MODE "debug", installs the debug information where debuggers
# look it up by the library's build ID: lib/debug/.build-id/<first two digits>/<rest>.debug.
execute_process(COMMAND "${READELF}" -n "${LIBRARY}" OUTPUT_VARIABLE notes
                COMMAND_ERROR_IS_FATAL ANY)
if(NOT notes MATCHES "Build ID: ([0-9a-f][0-9a-f])([0-9a-f]+)")
  message(FATAL_ERROR "${LIBRARY} has no build ID")
endif()
set(id_path ".build-id/${CMAKE_MATCH_1}/${CMAKE_MATCH_2}.debug")
set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")

# Both modes make the same file from the same library, so the link's checksum matches the
# packaged debug information.
function(extract_debug_info output)
  get_filename_component(directory "${output}" DIRECTORY)
  file(MAKE_DIRECTORY "${directory}")
  execute_process(COMMAND "${OBJCOPY}" --only-keep-debug "${LIBRARY}" "${output}"
                  COMMAND_ERROR_IS_FATAL ANY)
  file(CHMOD "${output}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endfunction()

if(MODE STREQUAL "strip")
  set(debug_info "${WORK_DIR}/${id_path}")
  extract_debug_info("${debug_info}")
  set(installed "${root}/${LIBDIR}/${INSTALLED_NAME}")
  execute_process(COMMAND "${OBJCOPY}" --remove-section=.comment --remove-section=.note
                          --strip-unneeded "${installed}" COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND "${OBJCOPY}" "--add-gnu-debuglink=${debug_info}" "${installed}"
                  COMMAND_ERROR_IS_FATAL ANY)
elseif(MODE STREQUAL "debug")
  extract_debug_info("${root}/lib/debug/${id_path}")
else()
  message(FATAL_ERROR "MODE is \"${MODE}\", not strip or debug")
endif()
