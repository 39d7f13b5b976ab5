#!/usr/bin/env bash
# The Windows stage of ./dev test, and ./dev windows on its own: cross-builds the client, its print
# module and its tests against the SDK (sdk.sh), runs the tests under Wine, makes the NSIS
# installer, installs it into a fresh Wine prefix, starts the installed program, and uninstalls it.
#   packaging/windows/stage.sh           everything, in build-windows/
#   STAGE=build|test|installer ...       only those steps (each needs the ones before it once)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$root/build-windows
steps=${STAGE:-build test installer}
cache=${PARTY_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/party-franchise}

# shellcheck source=packaging/windows/wine.sh
. "$here/wine.sh"

say() { printf '== windows: %s\n' "$*"; }

started=$SECONDS
PARTY_WINDOWS_SDK=$("$here/sdk.sh" "$cache/windows" | tail -n 1)
export PARTY_WINDOWS_SDK
say "SDK $PARTY_WINDOWS_SDK ready after $((SECONDS - started)) s"

if [[ " $steps " == *" build "* ]]; then
  t0=$SECONDS
  # A build against another SDK (its sources or its script changed) starts afresh.
  if [ "$(cat "$build/.sdk" 2>/dev/null)" != "$PARTY_WINDOWS_SDK" ]; then
    rm -rf "$build"
  fi
  if [ ! -f "$build/build.ninja" ]; then
    mkdir -p "$build"
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$here/mingw-w64.cmake" \
      -DCMAKE_BUILD_TYPE=Release -DPARTY_WERROR=ON >"$build/configure.log" 2>&1 ||
      { tail -n 40 "$build/configure.log"; exit 1; }
    echo "$PARTY_WINDOWS_SDK" >"$build/.sdk"
  fi
  cmake --build "$build" -j "$(nproc)"
  say "built in $((SECONDS - t0)) s"
fi

runtime_path() {
  local gcc_runtime thread_runtime
  gcc_runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
  thread_runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll)")
  printf '%s;%s;%s' "$(windows_path "$PARTY_WINDOWS_SDK/bin")" "$(windows_path "$gcc_runtime")" \
    "$(windows_path "$thread_runtime")"
}

if [[ " $steps " == *" test "* ]]; then
  t0=$SECONDS
  export PARTY_WINE_PREFIX=$build/wine
  new_prefix "$PARTY_WINE_PREFIX"
  trap 'stop_server "$PARTY_WINE_PREFIX"' EXIT
  # The tests run from the build tree, beside no copy of Qt: Wine finds the SDK's and the compiler's
  # libraries on its PATH, and Qt its plugins in the SDK.
  # One program at a time, each meeting the wineserver its predecessor left running: under a server
  # held for the whole run, a test program now and then stayed behind after Windows had ended it.
  # A test's lines go to its standard output, not to the debugger output, where no one reads them.
  WINEPATH=$(runtime_path) QT_PLUGIN_PATH=$(windows_path "$PARTY_WINDOWS_SDK/plugins") QT_FORCE_STDERR_LOGGING=1 \
    ctest --test-dir "$build" --output-on-failure --repeat after-timeout:5
  stop_server "$PARTY_WINE_PREFIX"
  trap - EXIT
  say "tests under Wine in $((SECONDS - t0)) s"
fi

if [[ " $steps " == *" installer "* ]]; then
  t0=$SECONDS
  rm -f "$build"/party-franchise-*-win64.exe
  (cd "$build" && cpack -G NSIS >/dev/null)
  installer=$(ls "$build"/party-franchise-*-win64.exe)
  say "installer $(basename "$installer"): $(du -h "$installer" | cut -f1) in $((SECONDS - t0)) s"
  "$here/check-installer.sh" "$installer" "$build/wine-install"
fi
say "stage done in $((SECONDS - started)) s"
