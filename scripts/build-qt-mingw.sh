#!/bin/sh
# Builds the Windows Qt that scripts/test-windows.sh cross-builds against: qtbase 6.4.2
# from Debian's qt6-base source package, qtserialport 6.4.2 from its source tarball and
# GoogleTest from Debian's /usr/src/googletest, all with MinGW-w64 into one prefix.
# Host tools (moc, rcc, uic) are Debian's Qt 6.4.2 of the same version.
#
#   scripts/build-qt-mingw.sh [prefix]     (default $QUENDA_QT_MINGW_PREFIX or /opt/qt6-mingw)
#
# QUENDA_QTSERIALPORT_TARBALL names qtserialport-6.4.2-src.tar.xz (required: Debian's
# archive does not serve that source package's tarballs); QUENDA_QT_MINGW_WORK is the
# folder the sources unpack and build in (default a new temporary one). About half an
# hour on 2 idle cores.
set -e
cd "$(dirname "$0")/.."
ROOT=$(pwd)
PREFIX=${1:-${QUENDA_QT_MINGW_PREFIX:-/opt/qt6-mingw}}
SERIALPORT_TARBALL=${QUENDA_QTSERIALPORT_TARBALL:?name the qtserialport-6.4.2 source tarball}
SERIALPORT_TARBALL=$(realpath "$SERIALPORT_TARBALL")
WORK=${QUENDA_QT_MINGW_WORK:-$(mktemp -d "${TMPDIR:-/tmp}/qt6-mingw-build.XXXXXX")}
QTBASE_VERSION=6.4.2+dfsg-10
JOBS=${QUENDA_QT_MINGW_JOBS:-2}

SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO=sudo; fi
export DEBIAN_FRONTEND=noninteractive

# Debian's source packages: one deb-src line for bookworm, unless one is there.
if ! grep -rqs '^deb-src\|^Types:.*deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    echo 'deb-src http://deb.debian.org/debian bookworm main' |
        $SUDO tee /etc/apt/sources.list.d/quenda-deb-src.list >/dev/null
fi
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends \
    g++-mingw-w64-x86-64-posix ninja-build cmake dpkg-dev xz-utils \
    qt6-base-dev qt6-base-dev-tools googletest >/dev/null

mkdir -p "$WORK"
cd "$WORK"
if [ ! -d qtbase-src ]; then
    apt-get source --download-only "qt6-base=$QTBASE_VERSION"
    dpkg-source -x "qt6-base_${QTBASE_VERSION#*:}.dsc" qtbase-src
fi

# The toolchain lives in the prefix: Qt's own toolchain file chain-loads it from there.
$SUDO mkdir -p "$PREFIX"
$SUDO cp "$ROOT/cmake/mingw-w64-x86_64.cmake" "$PREFIX/mingw-w64-x86_64.cmake"
TOOLCHAIN="$PREFIX/mingw-w64-x86_64.cmake"

# qtbase. Without FreeType the offscreen platform is not built; Debian's source lacks
# the wintab header, so tablet events are off.
mkdir -p build-qtbase
cd build-qtbase
../qtbase-src/configure -prefix "$PREFIX" -release -shared -qt-host-path /usr \
    -nomake tests -nomake examples -no-opengl -no-dbus -no-icu \
    -no-feature-sql -no-feature-network -no-feature-printsupport -no-feature-xml \
    -no-feature-concurrent -no-feature-tabletevent -no-feature-vulkan \
    -no-feature-androiddeployqt -no-feature-windeployqt \
    -no-zstd -qt-freetype -no-fontconfig -qt-harfbuzz -qt-pcre -qt-zlib -qt-libpng -no-libjpeg \
    -no-feature-testlib_selfcover \
    -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
cmake --build . --parallel "$JOBS"
$SUDO cmake --install .
cd ..

# qtserialport, configured by the Qt just installed.
rm -rf qtserialport-everywhere-src-6.4.2 build-qtserialport
tar -xJf "$SERIALPORT_TARBALL"
mkdir -p build-qtserialport
cd build-qtserialport
"$PREFIX/bin/qt-configure-module" ../qtserialport-everywhere-src-6.4.2
cmake --build . --parallel "$JOBS"
$SUDO cmake --install .
cd ..

# GoogleTest for the test suites, without pthreads (the Windows threads are used).
cmake -G Ninja -S /usr/src/googletest -B build-googletest -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -Dgtest_disable_pthreads=ON
cmake --build build-googletest --parallel "$JOBS"
$SUDO cmake --install build-googletest

echo "Windows Qt installed in $PREFIX (build tree: $WORK)"
