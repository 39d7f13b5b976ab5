#!/usr/bin/env bash
# Builds the Windows SDK the client is cross-compiled against, from Debian's own source packages:
# Qt's qtbase and image formats, QCoro, QtKeychain, libharu and the libraries under them, and
# nlohmann-json's headers, all for x86_64-w64-mingw32.
#
#   packaging/windows/sdk.sh CACHE_DIR   prints the SDK's prefix on its last line
#
# The SDK is kept in CACHE_DIR under a key made of the source versions and of this folder's files,
# so a second run, and CI on the same machine, reuse it; a change of either builds a new one. The
# sources come through an apt configuration of our own (its own source list and lists folder), derived
# from the archive the machine's apt already uses: the machine's apt set-up is never changed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=${1:?usage: sdk.sh CACHE_DIR}
jobs=${JOBS:-$(nproc)}
mkdir -p "$cache"
cache=$(cd "$cache" && pwd)

source_packages=(qt6-base qt6-imageformats qcoro qtkeychain libharu zlib libpng1.6 libwebp tiff)

# --- The private apt configuration -------------------------------------------------------------
apt_dir=$cache/apt
mkdir -p "$apt_dir/lists/partial"
archive=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/*.sources 2>/dev/null | head -1)
[ -n "$archive" ] || archive=$(sed -n 's/^deb \+\(\[[^]]*\] \+\)\?\(http[^ ]*\) .*/\2/p' /etc/apt/sources.list 2>/dev/null | head -1)
[ -n "$archive" ] || { echo "no Debian archive found in the machine's apt sources" >&2; exit 1; }
suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $archive $suite main" >"$apt_dir/sources.list"
apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=-
             -o "Dir::State::Lists=$apt_dir/lists" -o Dir::State::Status=/var/lib/dpkg/status)
if [ -z "$(find "$apt_dir/lists" -name '*Sources*' -mtime -7 2>/dev/null | head -1)" ]; then
  apt-get "${apt_options[@]}" update -qq
fi

versions=$(for p in "${source_packages[@]}"; do
  printf '%s %s\n' "$p" "$(apt-cache "${apt_options[@]}" showsrc "$p" | sed -n 's/^Version: //p' | sort -V | tail -1)"
done)
key=$( { echo "$versions"; cat "$here"/sdk.sh "$here"/mingw-w64.cmake; } | sha256sum | cut -c1-16)
prefix=$cache/sdk-$key
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

work=$cache/work-$key
rm -rf "$work" "$prefix"
mkdir -p "$work/src" "$work/logs" "$prefix"
started=$SECONDS
(cd "$work/src" && apt-get "${apt_options[@]}" source -qq --download-only "${source_packages[@]}" >/dev/null)
for dsc in "$work"/src/*.dsc; do
  name=$(basename "$dsc" .dsc)
  dpkg-source --no-check -x "$dsc" "$work/src/${name%%_*}" >/dev/null
done

export PARTY_WINDOWS_SDK=$prefix
cross=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$here/mingw-w64.cmake" -DCMAKE_INSTALL_PREFIX="$prefix"
       -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON)

build() { # build NAME SOURCE_DIR [cmake options...]
  local name=$1 source=$2 dir=$work/build/$1 log=$work/logs/$1.log
  shift 2
  local t0=$SECONDS
  if ! { cmake -S "$source" -B "$dir" "${cross[@]}" "$@" && cmake --build "$dir" -j "$jobs" &&
         cmake --install "$dir"; } >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "building $name for Windows failed (the whole log: $log)" >&2
    exit 1
  fi
  echo "  $name: $((SECONDS - t0)) s" >&2
}

src=$work/src
echo "Building the Windows SDK into $prefix ($jobs jobs)" >&2

# Debian's zlib source leaves out win32/, whose version resource zlib's build wants on MinGW.
sed -i 's#^if(MINGW)$#if(MINGW AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/win32/zlib1.rc)#' "$src/zlib/CMakeLists.txt"
build zlib "$src/zlib"
build libpng "$src/libpng1.6" -DPNG_STATIC=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DZLIB_ROOT="$prefix"
# Without its own threads: its exported targets would name Threads::Threads, which Qt's configure
# step cannot take over, and a picture is decoded on one thread anyway.
build libwebp "$src/libwebp" -DWEBP_USE_THREAD=OFF -DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF -DWEBP_BUILD_DWEBP=OFF \
  -DWEBP_BUILD_GIF2WEBP=OFF -DWEBP_BUILD_IMG2WEBP=OFF -DWEBP_BUILD_VWEBP=OFF -DWEBP_BUILD_WEBPINFO=OFF \
  -DWEBP_BUILD_WEBPMUX=OFF -DWEBP_BUILD_EXTRAS=OFF
build tiff "$src/tiff" -Dtiff-tools=OFF -Dtiff-tests=OFF -Dtiff-contrib=OFF -Dtiff-docs=OFF \
  -Djpeg=OFF -Djbig=OFF -Dlzma=OFF -Dzstd=OFF -Dwebp=OFF -Dlerc=OFF -Dlibdeflate=OFF -Dpixarlog=OFF \
  -DZLIB_ROOT="$prefix"
# Debian's rebuild patch puts a Linux hpdf_config.h into the tree, which hides the generated one.
# Static: the statement writer calls libharu's stream functions, which its DLL does not export.
rm -f "$src/libharu/include/hpdf_config.h"
build libharu "$src/libharu" -DLIBHPDF_SHARED=OFF -DLIBHPDF_STATIC=ON -DLIBHPDF_EXAMPLES=OFF -DZLIB_ROOT="$prefix" \
  -DPNG_PNG_INCLUDE_DIR="$prefix/include" -DPNG_LIBRARY="$prefix/lib/libpng.dll.a"

# qtbase with what the client and its tests use, and nothing else. OpenGL is off as an input too,
# or Qt keeps its dynamic OpenGL; Direct2D stays on because Print Support's font code needs it;
# Debian's source lacks the Wintab headers the tablet events need.
build qtbase "$src/qt6-base" -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF -DQT_BUILD_TOOLS_WHEN_CROSSCOMPILING=OFF \
  -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_vulkan=OFF -DFEATURE_dbus=OFF -DFEATURE_sql=OFF \
  -DFEATURE_xml=OFF -DFEATURE_zstd=OFF -DFEATURE_openssl=OFF -DFEATURE_schannel=ON \
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
  -DFEATURE_system_freetype=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
  -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_libb2=OFF -DFEATURE_freetype=ON \
  -DFEATURE_direct2d=ON -DFEATURE_direct2d1_1=OFF -DFEATURE_tabletevent=OFF -DFEATURE_androiddeployqt=OFF \
  -DFEATURE_testlib=ON -DFEATURE_concurrent=ON -DFEATURE_printsupport=ON -DFEATURE_widgets=ON -DFEATURE_network=ON
# WebP and TIFF, which pictures from the server may be, from Debian's libraries built above.
build qtimageformats "$src/qt6-imageformats" -DQT_HOST_PATH=/usr \
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake -DFEATURE_system_webp=ON -DFEATURE_system_tiff=ON \
  -DFEATURE_jasper=OFF -DFEATURE_mng=OFF -DFEATURE_webp=ON -DFEATURE_tiff=ON
build qtkeychain "$src/qtkeychain" -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DBUILD_WITH_QT6=ON -DBUILD_TRANSLATIONS=OFF -DBUILD_TEST_APPLICATION=OFF -DUSE_CREDENTIAL_STORE=ON
# QCoro 0.8 does not export the awaiter classes nested in its exported ones, so a shared QCoro on
# MinGW leaves `co_await reply` unresolved: it is built as a static library, linked into the program.
build qcoro "$src/qcoro" -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DUSE_QT_VERSION=6 -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF -DQCORO_BUILD_EXAMPLES=OFF \
  -DQCORO_WITH_QTDBUS=OFF -DQCORO_WITH_QTNETWORK=ON -DQCORO_WITH_QTWEBSOCKETS=OFF -DQCORO_WITH_QTQUICK=OFF \
  -DQCORO_WITH_QML=OFF

# nlohmann-json is headers and CMake files alone, the same for every target: Debian's own are copied.
mkdir -p "$prefix/include" "$prefix/share/cmake"
cp -r /usr/include/nlohmann "$prefix/include/"
cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"

echo "$versions" >"$prefix/.sources"
touch "$prefix/.complete"
rm -rf "$work"
# SDKs of other keys are out of date now: only this one is ever used again.
find "$cache" -mindepth 1 -maxdepth 1 -name 'sdk-*' ! -name "sdk-$key" -exec rm -rf {} +
echo "The Windows SDK took $((SECONDS - started)) s" >&2
echo "$prefix"
