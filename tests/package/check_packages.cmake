# SPDX-License-Identifier: MIT
# Builds the Debian packages with `cpack -G DEB` (configuration CPACK_CONFIG) into OUT, lists each
# with `dpkg-deb -c` and fails unless each holds exactly the files it should, under the names and
# with the dependencies Debian expects: the libraries stripped, with their debug information in
# the -dbg packages; the runtime library with its SONAME, symbols file and ldconfig trigger, and
# for a mode that selects LED triggers the modules-load.d entry that loads their modules: the timer
# trigger's, and the pattern trigger's too where the mode BREATHES.
# Each description names the LED mode (LED_MODE_TITLE) and, in a fixed build, its LED class devices
# (LED_MODE_DEVICES, separated by ",").

function(fail)
  string(JOIN "" text ${ARGN})
  message(FATAL_ERROR "${text}")
endfunction()

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output
                  ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    string(JOIN " " shown ${ARGN})
    fail("${shown} failed:\n${output}")
  endif()
  set(output "${output}" PARENT_SCOPE)
endfunction()

# Sets `deb` to the one package file of package `name` in OUT.
function(find_package_file name)
  file(GLOB found "${OUT}/${name}_${VERSION}_*.deb")
  list(LENGTH found count)
  if(NOT count EQUAL 1)
    fail("expected one package file ${name}_${VERSION}_*.deb in ${OUT}, found: ${found}")
  endif()
  set(deb "${found}" PARENT_SCOPE)
endfunction()

# Sets `root` to the directory that holds package `name`'s files, extracting the package there
# the first time (OUT starts empty).
function(extract_package name)
  set(directory "${OUT}/root-${name}")
  if(NOT EXISTS "${directory}")
    find_package_file(${name})
    run(dpkg-deb -x "${deb}" "${directory}")
  endif()
  set(root "${directory}" PARENT_SCOPE)
endfunction()

# Fails unless the files and links (not the directories) in package `name` are exactly those
# given, as "usr/path" or "usr/path -> target".
function(check_contents name)
  find_package_file(${name})
  run(dpkg-deb -c "${deb}")
  string(REPLACE "\n" ";" lines "${output}")
  set(listed)
  foreach(line IN LISTS lines)
    # "perms owner/group size date time ./path[ -> target]"
    if(line MATCHES "^[^d][^ ]* +[^ ]+ +[0-9]+ +[^ ]+ +[^ ]+ +\\./(.*)$")
      list(APPEND listed "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(expected ${ARGN})
  list(SORT listed)
  list(SORT expected)
  if(NOT listed STREQUAL expected)
    string(REPLACE ";" "\n  " listed_shown "${listed}")
    string(REPLACE ";" "\n  " expected_shown "${expected}")
    fail("${name} holds\n  ${listed_shown}\nexpected\n  ${expected_shown}")
  endif()
  list(LENGTH expected count)
  message(STATUS "${name}: the expected ${count} files and links")
endfunction()

# Fails unless control field `field` of package `name` matches `pattern`.
function(check_field name field pattern)
  find_package_file(${name})
  run(dpkg-deb -f "${deb}" ${field})
  string(STRIP "${output}" value)
  if(NOT value MATCHES "${pattern}")
    fail("${name}: ${field} is \"${value}\", expected a match of ${pattern}")
  endif()
  message(STATUS "${name}: ${field}: ${value}")
endfunction()

file(REMOVE_RECURSE "${OUT}")
run("${CMAKE_CPACK_COMMAND}" -G DEB --config "${CPACK_CONFIG}" -B "${OUT}")

set(runtime "libqorlight${SOVERSION}")
set(lib "usr/${LIBDIR}")
set(cmake_dir "${lib}/cmake/qorlight")
# What every package carries beside its own files.
function(docs package)
  set(docs "usr/share/doc/${package}/copyright" "usr/share/doc/${package}/changelog.gz"
      ${ARGN} PARENT_SCOPE)
endfunction()
function(overrides package)
  set(overrides "usr/share/lintian/overrides/${package}" PARENT_SCOPE)
endfunction()

# Every package's copyright file gives the MIT license (Debian's name for it: Expat).
function(check_copyright name)
  extract_package(${name})
  file(READ "${root}/usr/share/doc/${name}/copyright" copyright)
  if(NOT copyright MATCHES "\nFiles: \\*\nCopyright: [0-9]+ The qorlight authors\nLicense: Expat\n"
     OR NOT copyright MATCHES "\nLicense: Expat\n Permission is hereby granted, free of charge")
    fail("${name}: its copyright file does not give the MIT (Expat) license:\n${copyright}")
  endif()
  message(STATUS "${name}: copyright: MIT (Expat)")
endfunction()

docs(${runtime})
overrides(${runtime})
# A build whose LED mode selects triggers has the timer trigger's module loaded at boot, by a
# modules-load.d entry in its runtime package (systemd's directory, not multiarch), and one that
# breathes the pattern trigger's as well; a build that writes no trigger has none.
set(modules_load "")
set(expected_modules "")
if(SELECTS_TRIGGERS)
  set(modules_load "usr/lib/modules-load.d/qorlight.conf")
  set(expected_modules ledtrig-timer)
  if(BREATHES)
    list(APPEND expected_modules ledtrig-pattern)
  endif()
endif()
check_contents(${runtime} ${docs} ${overrides} ${modules_load}
  "${lib}/libqorlight.so.${VERSION}"
  "${lib}/libqorlight.so.${SOVERSION} -> libqorlight.so.${VERSION}")
if(SELECTS_TRIGGERS)
  extract_package(${runtime})
  # The modules, one a line; "#" and ";" start a comment.
  file(STRINGS "${root}/${modules_load}" modules REGEX "^[ \t]*[^ \t#;]")
  list(JOIN expected_modules ", " expected)
  if(NOT modules STREQUAL expected_modules)
    list(JOIN modules ", " shown)
    fail("${runtime}: ${modules_load} loads \"${shown}\", not \"${expected}\"")
  endif()
  message(STATUS "${runtime}: ${modules_load} loads ${expected}")
endif()
check_field(${runtime} Section "^libs$")
# One build is for one board: the description names the LED mode and devices of this build.
check_field(${runtime} Description "This build \\(LED mode: ${LED_MODE_TITLE}\\)[ \n]+drives[ \n]+the")
check_field(libqorlight-dev Description "This build \\(LED mode: ${LED_MODE_TITLE}\\)[ \n]+drives[ \n]+the")
string(REPLACE "," ";" devices "${LED_MODE_DEVICES}")
foreach(package ${runtime} libqorlight-dev)
  find_package_file(${package})
  run(dpkg-deb -f "${deb}" Description)
  foreach(device IN LISTS devices)
    string(FIND "${output}" "${device}" at)
    if(at EQUAL -1)
      fail("${package}: its description does not name the LED class device ${device}:\n${output}")
    endif()
  endforeach()
endforeach()
check_field(${runtime} Depends "^libzelog, .*libc6 .*libstdc\\+\\+6")

file(GLOB headers RELATIVE "${HEADERS}" "${HEADERS}/*.h")
list(TRANSFORM headers PREPEND "usr/${INCLUDEDIR}/qorlight/")
docs(libqorlight-dev)
check_contents(libqorlight-dev ${docs} ${headers}
  "${lib}/libqorlight.so -> libqorlight.so.${SOVERSION}"
  "${cmake_dir}/qorlightConfig.cmake"
  "${cmake_dir}/qorlightConfigVersion.cmake"
  "${cmake_dir}/qorlightTargets.cmake"
  "${cmake_dir}/qorlightTargets-${TARGETS_CONFIG}.cmake"
  "${lib}/pkgconfig/qorlight.pc")
check_field(libqorlight-dev Section "^libdevel$")
check_field(libqorlight-dev Depends "(^|, )${runtime} \\(= ${VERSION}\\)")

# Sets `debug_file` to the path, in a package, of the debug information of `library` (extracted
# in `root`), found by its build ID; fails unless the library is stripped and links to it.
function(check_stripped root library)
  run("${READELF}" -S -n "${root}/${library}")
  if(output MATCHES "\\.(symtab|debug_info|comment) ")
    fail("${library} is not stripped:\n${output}")
  endif()
  if(NOT output MATCHES "\\.gnu_debuglink")
    fail("${library} has no debug link")
  endif()
  if(NOT output MATCHES "Build ID: ([0-9a-f][0-9a-f])([0-9a-f]+)")
    fail("${library} has no build ID")
  endif()
  set(debug_file "usr/lib/debug/.build-id/${CMAKE_MATCH_1}/${CMAKE_MATCH_2}.debug" PARENT_SCOPE)
  message(STATUS "${library}: stripped, with a debug link")
endfunction()

# Fails unless package `name` carries `library` stripped and package `name`-dbg its debug
# information, under the library's build ID.
function(check_debug_info name library)
  extract_package(${name})
  check_stripped("${root}" "${library}")
  docs(${name}-dbg)
  check_contents(${name}-dbg ${docs} "${debug_file}")
  check_field(${name}-dbg Section "^debug$")
  check_field(${name}-dbg Depends "^${name} \\(= ${VERSION}\\)$")
endfunction()

check_debug_info(${runtime} "${lib}/libqorlight.so.${VERSION}")
foreach(package ${runtime} libqorlight-dev ${runtime}-dbg)
  check_copyright(${package})
endforeach()

if(WITH_STANDIN)
  docs(libzelog-standin)
  overrides(libzelog-standin)
  check_contents(libzelog-standin ${docs} ${overrides} "${lib}/libzelog.so")
  check_field(libzelog-standin Provides "^libzelog$")
  check_field(libzelog-standin Conflicts "^libzelog$")
  check_field(libzelog-standin Description "^log service stand-in")
  check_debug_info(libzelog-standin "${lib}/libzelog.so")
endif()

if(WITH_TOOLS)
  docs(qorlight-tools)
  check_contents(qorlight-tools ${docs} "usr/${BINDIR}/qorlight-check"
    "usr/${MANDIR}/man1/qorlight-check.1.gz")
  check_field(qorlight-tools Section "^utils$")
  check_field(qorlight-tools Depends "libc6 .*libstdc\\+\\+6")
  check_debug_info(qorlight-tools "usr/${BINDIR}/qorlight-check")
  foreach(package qorlight-tools qorlight-tools-dbg)
    check_copyright(${package})
  endforeach()
endif()

# The library in the package is the one a light service loads by its SONAME, without an RPATH,
# and the package tells dpkg-shlibdeps and ldconfig about it.
extract_package(${runtime})
run("${READELF}" -d "${root}/${lib}/libqorlight.so.${VERSION}")
if(NOT output MATCHES "\\(SONAME\\)[^\n]*\\[libqorlight\\.so\\.${SOVERSION}\\]")
  fail("the packaged library's SONAME is not libqorlight.so.${SOVERSION}:\n${output}")
endif()
if(output MATCHES "\\((RPATH|RUNPATH)\\)")
  fail("the packaged library has an ${CMAKE_MATCH_1}")
endif()
message(STATUS "${runtime}: SONAME libqorlight.so.${SOVERSION}, no RPATH")

find_package_file(${runtime})
set(control "${OUT}/control")
run(dpkg-deb -e "${deb}" "${control}")
file(READ "${control}/symbols" symbols)
if(NOT symbols MATCHES "^libqorlight\\.so\\.${SOVERSION} ${runtime} #MINVER#\n"
   OR NOT symbols MATCHES "\n _ZN8qorlight8turn_offEi@QORLIGHT_1\\.0 1\\.0\n")
  fail("${runtime}'s symbols file does not give turn_off of QORLIGHT_1.0 version 1.0:\n${symbols}")
endif()
file(READ "${control}/triggers" triggers)
if(NOT triggers STREQUAL "activate-noawait ldconfig\n")
  fail("${runtime} does not trigger ldconfig:\n${triggers}")
endif()
message(STATUS "${runtime}: symbols file from the version nodes, ldconfig trigger")
