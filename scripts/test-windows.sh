#!/bin/sh
# Cross-builds Quenda for 64-bit Windows on Debian 12 with MinGW-w64 and runs, under
# Wine, every suite that needs no Linux desktop (the ctest labels logic and forms) and
# the Windows backend's suite (label windows), whose Wine windows live on a private
# Xvfb and whose sounds go to a private PulseAudio server with a null sink.
#
# The Windows Qt comes from QUENDA_QT_MINGW_PREFIX (default /opt/qt6-mingw); when it is
# not there, from the tarball QUENDA_QT_MINGW_TARBALL names, else it is built from
# source with scripts/build-qt-mingw.sh (half an hour or more).
set -e
cd "$(dirname "$0")/.."
ROOT=$(pwd)
PREFIX=${QUENDA_QT_MINGW_PREFIX:-/opt/qt6-mingw}
BUILD=${QUENDA_WINDOWS_BUILD_DIR:-$ROOT/build-windows}

SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO=sudo; fi
export DEBIAN_FRONTEND=noninteractive
PACKAGES="g++-mingw-w64-x86-64-posix wine wine64 ninja-build cmake qt6-base-dev qt6-base-dev-tools fonts-dejavu-core xvfb pulseaudio"
MISSING=""
for package in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed' ||
        MISSING="$MISSING $package"
done
if [ -n "$MISSING" ]; then
    $SUDO apt-get update -qq
    $SUDO apt-get install -y -qq --no-install-recommends $MISSING >/dev/null
fi

# The Windows Qt (with GoogleTest cross-built beside it).
if [ ! -f "$PREFIX/lib/cmake/Qt6/qt.toolchain.cmake" ]; then
    if [ -n "$QUENDA_QT_MINGW_TARBALL" ]; then
        # The tarball holds qt6-mingw/; it is unpacked beside the prefix and named as it.
        PARENT=$(dirname "$PREFIX")
        $SUDO mkdir -p "$PARENT"
        UNPACKED=$($SUDO mktemp -d "$PARENT/qt6-mingw.XXXXXX")
        $SUDO tar -xJf "$QUENDA_QT_MINGW_TARBALL" -C "$UNPACKED"
        $SUDO mv "$UNPACKED/qt6-mingw" "$PREFIX"
        $SUDO rmdir "$UNPACKED"
    else
        scripts/build-qt-mingw.sh "$PREFIX"
    fi
fi

cmake -G Ninja -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$PREFIX/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" \
    -DGTest_DIR="$PREFIX/lib/cmake/GTest" -DCMAKE_CROSSCOMPILING_EMULATOR=wine \
    ${QUENDA_WINDOWS_CMAKE_ARGS:-}
cmake --build "$BUILD" -j2

# Wine: a prefix of its own under the build tree, no prompts for Mono or Gecko, and the
# Qt and MinGW runtime DLLs on the program path.
windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }
GCC_DLLS=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX="$BUILD/wine"
WINEPATH="$(windows_path "$PREFIX/bin");$(windows_path "$GCC_DLLS");$(windows_path /usr/x86_64-w64-mingw32/lib)"
export WINEPATH
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot -i >/dev/null 2>&1
fi
wineserver -k 2>/dev/null || true  # one left from the set-up would not stay
# Windows's fonts folder, where the offscreen platform of the window suites looks.
cp -n /usr/share/fonts/truetype/dejavu/DejaVuSans*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
# A display and a sound server of the run's own, before Wine's services start, so that
# they use them. The display is the first free number from 40 on, clear of the low ones
# desktops and the test rig take; PulseAudio plays into a null sink on a socket of its
# own.
SESSION=$(mktemp -d "${TMPDIR:-/tmp}/quenda-wine.XXXXXX")
XVFB_PID="" PULSE_PID=""
finish() {
    wineserver -k 2>/dev/null || true
    [ -n "$PULSE_PID" ] && kill "$PULSE_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    rm -rf "$SESSION"
}
trap finish EXIT
NUMBER=40
while [ -z "$XVFB_PID" ] && [ "$NUMBER" -lt 100 ]; do
    if [ ! -e "/tmp/.X$NUMBER-lock" ] && [ ! -e "/tmp/.X11-unix/X$NUMBER" ]; then
        Xvfb ":$NUMBER" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$SESSION/xvfb.log" 2>&1 &
        XVFB_PID=$!
        # Up when its socket is there; gone when another server took the number first.
        for _ in $(seq 50); do
            [ -e "/tmp/.X11-unix/X$NUMBER" ] && break
            kill -0 "$XVFB_PID" 2>/dev/null || break
            sleep 0.1
        done
        kill -0 "$XVFB_PID" 2>/dev/null && [ -e "/tmp/.X11-unix/X$NUMBER" ] || XVFB_PID=""
    fi
    [ -n "$XVFB_PID" ] || NUMBER=$((NUMBER + 1))
done
[ -n "$XVFB_PID" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$NUMBER"
mkdir -m 700 "$SESSION/pulse"
HOME="$SESSION/pulse" XDG_RUNTIME_DIR="$SESSION/pulse" pulseaudio -n --daemonize=no \
    --exit-idle-time=-1 --use-pid-file=no --disable-shm=yes \
    -L "module-native-protocol-unix socket=$SESSION/pulse/native auth-anonymous=1" \
    -L "module-null-sink sink_name=quenda_null" >"$SESSION/pulse.log" 2>&1 &
PULSE_PID=$!
export PULSE_SERVER="unix:$SESSION/pulse/native"
for _ in $(seq 100); do
    pactl info >/dev/null 2>&1 && break
    sleep 0.1
done

# Wine's background services start here, away from ctest: started inside a test they
# would keep its output pipe open and ctest would wait for ever.
wineserver -p
wine cmd /c exit >/dev/null 2>&1

LOG="$BUILD/ctest-wine.log"
STATUS=0
ctest --test-dir "$BUILD" -L '^(logic|forms|windows)$' -j2 --timeout 120 --output-on-failure >"$LOG" 2>&1 ||
    STATUS=$?
grep -A1000 -E '^[0-9]+% tests passed' "$LOG" || tail -n 40 "$LOG"
exit $STATUS
