#!/bin/sh
# Makes quenda-<version>-windows-x86_64.zip from the cross-built Windows tree (see
# scripts/test-windows.sh): quenda.exe, every Qt and MinGW runtime DLL it and its
# plugins load, the platform plugin (platforms/qwindows.dll), the style plugin and the
# language files (Lng/, read from the program folder when QUENDA.ini lies beside the
# program). Then checks the zip: unpacked into a fresh folder of a fresh Wine prefix,
# with no Qt or MinGW folder on the program path, it must open its main window on a
# private X display. Prints the zip's path and size.
#
#   scripts/package-windows.sh [output folder]      (default: the build folder)
# QUENDA_QT_MINGW_PREFIX and QUENDA_WINDOWS_BUILD_DIR as for scripts/test-windows.sh;
# QUENDA_PACKAGE_CHECK=no skips the check.
set -e
cd "$(dirname "$0")/.."
ROOT=$(pwd)
PREFIX=${QUENDA_QT_MINGW_PREFIX:-/opt/qt6-mingw}
BUILD=${QUENDA_WINDOWS_BUILD_DIR:-$ROOT/build-windows}
mkdir -p "${1:-$BUILD}"
OUT=$(realpath "${1:-$BUILD}")

SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO=sudo; fi
MISSING=""
for package in zip unzip binutils-mingw-w64-x86-64 xvfb x11-utils; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed' ||
        MISSING="$MISSING $package"
done
if [ -n "$MISSING" ]; then
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends \
        $MISSING >/dev/null
fi

if [ ! -f "$BUILD/CMakeCache.txt" ]; then
    echo "no Windows build in $BUILD: run scripts/test-windows.sh first" >&2
    exit 1
fi
cmake --build "$BUILD" --target quenda >/dev/null
VERSION=$(sed -n 's/^project(quenda VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
NAME=quenda-$VERSION-windows-x86_64
GCC_DLLS=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
# Where the runtime DLLs come from; whatever is found nowhere here is Windows's own.
DLL_FOLDERS="$PREFIX/bin $GCC_DLLS /usr/x86_64-w64-mingw32/lib"

STAGE=$(mktemp -d)
trap 'rm -rf "$STAGE"' EXIT
mkdir -p "$STAGE/$NAME/platforms" "$STAGE/$NAME/styles" "$STAGE/$NAME/Lng"
cp "$BUILD/quenda.exe" "$STAGE/$NAME/"
cp "$PREFIX/plugins/platforms/qwindows.dll" "$STAGE/$NAME/platforms/"
cp "$PREFIX/plugins/styles/"*.dll "$STAGE/$NAME/styles/"
cp resources/Lng/*.lng "$STAGE/$NAME/Lng/"

# The DLLs the program and its plugins import, and theirs in turn.
find_dll() {
    for folder in $DLL_FOLDERS; do
        found=$(find "$folder" -maxdepth 1 -iname "$1" -print -quit 2>/dev/null)
        if [ -n "$found" ]; then
            echo "$found"
            return
        fi
    done
}
queue=$(find "$STAGE/$NAME" -iname '*.exe' -o -iname '*.dll')
while [ -n "$queue" ]; do
    next=""
    for binary in $queue; do
        for dll in $(x86_64-w64-mingw32-objdump -p "$binary" | sed -n 's/^\s*DLL Name: //p'); do
            [ -e "$STAGE/$NAME/$dll" ] && continue
            source=$(find_dll "$dll")
            [ -z "$source" ] && continue
            cp "$source" "$STAGE/$NAME/$dll"
            next="$next $STAGE/$NAME/$dll"
        done
    done
    queue=$next
done
# Debugging information is for the build tree: it triples the size of the zip.
x86_64-w64-mingw32-strip "$STAGE/$NAME/quenda.exe"
find "$STAGE/$NAME" -iname '*.dll' -exec x86_64-w64-mingw32-strip --strip-unneeded {} +
for needed in Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll Qt6SerialPort.dll libstdc++-6.dll \
    libwinpthread-1.dll; do
    if [ ! -f "$STAGE/$NAME/$needed" ]; then
        echo "package: $needed was not found among the imports" >&2
        exit 1
    fi
done

ZIP="$OUT/$NAME.zip"
rm -f "$ZIP"
(cd "$STAGE" && zip -q -r -9 "$ZIP" "$NAME")

if [ "${QUENDA_PACKAGE_CHECK:-yes}" != no ]; then
    CHECK=$(mktemp -d)
    export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEPREFIX="$CHECK/prefix"
    unset WINEPATH
    XVFB_PID=""
    cleanup() {
        wineserver -k >/dev/null 2>&1 || true
        [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
        rm -rf "$CHECK" "$STAGE"
    }
    trap cleanup EXIT
    wineboot -i >/dev/null 2>&1
    # Unpacked on drive C:, away from Z: where /opt/qt6-mingw would be reachable.
    UNPACKED="$WINEPREFIX/drive_c/unpacked"
    mkdir -p "$UNPACKED"
    unzip -q "$ZIP" -d "$UNPACKED"
    # A private X display: the first free number from 90 up.
    exec 3>"$CHECK/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 50); do [ -s "$CHECK/display" ] && break; sleep 0.1; done
    DISPLAY=:$(cat "$CHECK/display")
    export DISPLAY
    (cd "$UNPACKED/$NAME" && wine quenda.exe >"$CHECK/quenda.log" 2>&1) &
    # The main window, "Quenda" and as wide as its settings make it (a message box of
    # the start has the same title but is narrower).
    main_window_shown() {
        xwininfo -root -tree 2>/dev/null | grep '"Quenda"' |
            grep -oE '[0-9]+x[0-9]+\+' | awk -Fx '$1 >= 600 { found = 1 } END { exit !found }'
    }
    SHOWN=""
    for _ in $(seq 120); do
        if main_window_shown; then
            SHOWN=yes
            break
        fi
        sleep 0.5
    done
    if [ -z "$SHOWN" ]; then
        echo "package check: the unpacked program showed no main window" >&2
        cat "$CHECK/quenda.log" >&2
        exit 1
    fi
    if command -v import >/dev/null; then
        sleep 1
        import -display "$DISPLAY" -window root "$OUT/$NAME-check.png" 2>/dev/null || true
    fi
    echo "package check: the main window of the unpacked program showed (Wine, no Qt on the path)"
fi
echo "$ZIP: $(stat -c %s "$ZIP") bytes ($(du -h "$ZIP" | cut -f1)), $(unzip -Z1 "$ZIP" | grep -vc '/$') files"
