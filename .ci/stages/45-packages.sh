#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The library as a distribution ships it, and its Debian packages on this machine:
#   1. configures the discover build (QORLIGHT_LED_DISCOVER=ON) as docs/packaging.md does, the
#      library alone (QORLIGHT_BUILD_TESTS/SIM/BENCH=OFF) with GoogleTest, Google Benchmark, CLI11
#      and Threads disabled for find_package, builds it, and checks that nothing looked for them
#      and that only libqorlight.so, the stand-in libzelog.so and the board check qorlight-check
#      were made;
#   2. makes the Debian packages of that build, checks that they are the seven packages
#      docs/packaging.md lists and that libqorlight1 alone holds the modules-load.d entry loading
#      ledtrig-timer, and runs lintian on them (any error or warning not overridden fails);
#   3. installs them with dpkg, checks that systemd reads the entry, builds the consumer with the
#      README's pkg-config line and with find_package against the installed files, runs both (the
#      loader finds the library through the ldconfig trigger) and checks the dependency
#      dpkg-shlibdeps derives from the symbols file;
#   4. purges them and fails if any file they installed is left.
# Needs root for dpkg, as CI runs.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/common.sh

ensure_packages cmake ninja-build g++ pkg-config binutils dpkg-dev file lintian systemd
start=$(date +%s)
elapsed() { echo "$(($(date +%s) - start)) s"; }

build=build/library-only
work="$PWD/build/library-only-packages"
rm -rf "$work"
mkdir -p "$work"
disabled=(GTest GMock benchmark CLI11 Threads)
disable_options=()
for package in "${disabled[@]}"; do
  disable_options+=("-DCMAKE_DISABLE_FIND_PACKAGE_${package}=ON")
done
rm -rf "$build"
timeout 300 cmake --preset release -B "$build" -DCMAKE_INSTALL_PREFIX=/usr \
  -DQORLIGHT_LED_DISCOVER=ON -DQORLIGHT_WARNINGS_AS_ERRORS=ON \
  -DQORLIGHT_BUILD_TESTS=OFF -DQORLIGHT_BUILD_SIM=OFF -DQORLIGHT_BUILD_BENCH=OFF \
  "${disable_options[@]}" >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; exit 1; }
looked_for=$(grep -E "^(GTest|GMock|benchmark|CLI11|Threads)_DIR|^STRACE|^CMAKE_HAVE_LIBC_PTHREAD" \
  "$build/CMakeCache.txt" || true)
if [ -n "$looked_for" ]; then
  echo "the library-only configuration looked for development packages:" >&2
  echo "$looked_for" >&2
  exit 1
fi
timeout 600 cmake --build "$build" -j "$(parallel_jobs)" >"$work/build.log" 2>&1 ||
  { cat "$work/build.log"; exit 1; }
# Every ELF file the build made, shared libraries and programs.
built=$(cd "$build" &&
  find . -type f \( -name "*.so*" -o -perm -u+x \) -not -path "*/CMakeFiles/*" \
    -exec sh -c 'head -c4 "$1" | grep -q "ELF" && echo "${1#./}"' _ {} \; | sort | tr '\n' ' ')
echo "library-only discover build (find_package disabled for ${disabled[*]}): made ${built}"
[ "$built" = "platform/zelog/libzelog.so src/libqorlight.so.1.0.0 tools/qorlight-check/qorlight-check " ] ||
  { echo "expected only libqorlight.so.1.0.0, libzelog.so and qorlight-check" >&2; exit 1; }
echo "library-only configure and build: $(elapsed)"

(cd "$build" && timeout 300 cpack -G DEB -B "$work/debs" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log"; exit 1; }
mapfile -t debs < <(ls "$work"/debs/*.deb)
packages=()
for deb in "${debs[@]}"; do
  packages+=("$(dpkg-deb -f "$deb" Package)")
done
echo "packages: ${packages[*]}"
expected_packages="libqorlight-dev libqorlight1 libqorlight1-dbg libzelog-standin"
expected_packages+=" libzelog-standin-dbg qorlight-tools qorlight-tools-dbg"
[ "$(printf '%s\n' "${packages[@]}" | sort | tr '\n' ' ')" = "$expected_packages " ] ||
  { echo "expected the packages $expected_packages" >&2; exit 1; }

# The discover build writes the timer trigger, so its runtime package has the trigger's module
# loaded at boot; no other package holds a modules-load.d entry.
modules_load=usr/lib/modules-load.d/qorlight.conf
for deb in "${debs[@]}"; do
  package=$(dpkg-deb -f "$deb" Package)
  entries=$(dpkg-deb -c "$deb" | grep -o '\./usr/lib/modules-load\.d/[^ ]*[^/]$' || true)
  if [ "$package" = libqorlight1 ]; then
    [ "$entries" = "./$modules_load" ] ||
      { echo "libqorlight1 holds no $modules_load, but: ${entries:-nothing}" >&2; exit 1; }
    # The modules, one a line; "#" and ";" start a comment.
    modules=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO "./$modules_load" |
      grep -Ev '^[[:space:]]*([#;]|$)' || true)
    [ "$modules" = ledtrig-timer ] ||
      { echo "libqorlight1's $modules_load loads \"$modules\", not ledtrig-timer" >&2; exit 1; }
  elif [ -n "$entries" ]; then
    echo "$package holds a modules-load.d entry: $entries" >&2
    exit 1
  fi
done
echo "modules-load.d: libqorlight1 alone holds /$modules_load, loading ledtrig-timer"

# lintian 2.116 exits 2 under --show-overrides even when it finds nothing: the verdict comes from
# a run without it, the listing with the overrides' reasons from a second one.
status=0
lintian --fail-on error,warning "${debs[@]}" >/dev/null 2>&1 || status=$?
lintian --show-overrides --display-info "${debs[@]}" >"$work/lintian.log" 2>&1 || true
grep -v "^running with root privileges" "$work/lintian.log" || true
count() { grep -c "^$1: " "$work/lintian.log" || true; }
echo "lintian: $(count E) errors, $(count W) warnings, $(count I) infos, $(count O) overridden" \
     "(overrides with their reasons: cmake/debian/*.lintian-overrides)"
[ "$status" -eq 0 ] || { echo "lintian failed (exit $status)" >&2; exit 1; }
echo "packages and lintian: $(elapsed)"

if [ "$(id -u)" -ne 0 ]; then
  echo "packages: SKIPPED dpkg install, use and purge: they need root"
  exit 0
fi
# Leftovers of an interrupted run would hide what this run installs.
dpkg --purge "${packages[@]}" >/dev/null 2>&1 || true
dpkg -i "${debs[@]}" >"$work/dpkg-install.log" 2>&1 || { cat "$work/dpkg-install.log"; exit 1; }
for package in "${packages[@]}"; do
  dpkg -L "$package" >>"$work/installed-files"
done
echo "installed with dpkg: $(sort -u "$work/installed-files" | wc -l) paths"
# The cache is read whole first: grep -q ends at its first match, and in a pipeline under
# pipefail the writer's SIGPIPE would then fail the check.
cache=$(ldconfig -p)
grep -q "libqorlight\.so\.1 " <<<"$cache" ||
  { echo "no libqorlight.so.1 in the loader's cache: the ldconfig trigger did not run" >&2; exit 1; }
echo "ldconfig trigger: the loader's cache lists libqorlight.so.1"
# systemd's own reading of the boot-time module lists takes the package's entry.
owner=$(dpkg -S "/$modules_load" 2>/dev/null | cut -d: -f1 || true)
read_by_systemd=$(systemd-analyze cat-config modules-load.d)
grep -qx "# /$modules_load" <<<"$read_by_systemd" && [ "$owner" = libqorlight1 ] ||
  { echo "systemd does not read /$modules_load of libqorlight1 (owner: $owner)" >&2; exit 1; }
echo "systemd-analyze cat-config modules-load.d reads /$modules_load of libqorlight1"

# The installed board check runs and has its man page.
qorlight-check --help >/dev/null && [ -f /usr/share/man/man1/qorlight-check.1.gz ] ||
  { echo "the installed qorlight-check does not run or has no man page" >&2; exit 1; }
echo "qorlight-check installed, with its man page"

# The README's pkg-config line, against the installed qorlight.pc; the program runs without any
# search path of its own: ldconfig, triggered by the package, made the loader's cache.
c++ -std=c++17 tests/consumer/list_lights.cpp $(pkg-config --cflags --libs qorlight) \
  -o "$work/list_lights_pkg_config"
"$work/list_lights_pkg_config" >"$work/run-pkg-config.log" 2>&1 ||
  { cat "$work/run-pkg-config.log"; exit 1; }
echo "pkg-config consumer built and run against the installed packages"
cmake -S tests/consumer/find_package -B "$work/find_package" -G Ninja >"$work/consumer.log" 2>&1 &&
  cmake --build "$work/find_package" >>"$work/consumer.log" 2>&1 &&
  "$work/find_package/list_lights" >>"$work/consumer.log" 2>&1 ||
  { cat "$work/consumer.log"; exit 1; }
echo "find_package consumer (C++14 project) built and run against the installed packages"

# dpkg-shlibdeps reads the installed symbols file: a program using QORLIGHT_1.0 needs 1.0.
mkdir -p "$work/shlibdeps/debian"
: >"$work/shlibdeps/debian/control"
depends=$(cd "$work/shlibdeps" && dpkg-shlibdeps -O "$work/list_lights_pkg_config" 2>/dev/null)
echo "dpkg-shlibdeps of the consumer: ${depends#shlibs:Depends=}"
[[ "$depends" == *"libqorlight1 (>= 1.0)"* ]] ||
  { echo "the symbols file did not give libqorlight1 (>= 1.0)" >&2; exit 1; }

dpkg --purge "${packages[@]}" >"$work/dpkg-purge.log" 2>&1 ||
  { cat "$work/dpkg-purge.log"; exit 1; }
left=()
while read -r path; do
  # Directories such as /usr/lib are shared with other packages; those of the project's own go.
  if [ -e "$path" ] &&
     { [ ! -d "$path" ] || [[ "$path" == *qorlight* || "$path" == *zelog* ]]; }; then
    left+=("$path")
  fi
done < <(sort -u "$work/installed-files")
for package in "${packages[@]}"; do
  state=$(dpkg-query -W -f='${db:Status-Abbrev}' "$package" 2>/dev/null || true)
  [ -z "$state" ] || [[ "$state" == un* ]] || left+=("$package (dpkg state ${state% })")
done
if [ ${#left[@]} -ne 0 ]; then
  echo "after the purge, left behind: ${left[*]}" >&2
  exit 1
fi
echo "purged: no file of the packages left behind"
echo "packages stage: $(elapsed)"
