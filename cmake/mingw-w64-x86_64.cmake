# Cross-building for 64-bit Windows on Debian with MinGW-w64 (g++-mingw-w64-x86-64-posix:
# gcc 12 with posix threads, the variant the Windows Qt is built with).
#
# Qt's own toolchain file finds the Windows Qt and chain-loads this one:
#   cmake -G Ninja -S . -B build-windows \
#     -DCMAKE_TOOLCHAIN_FILE=/opt/qt6-mingw/lib/cmake/Qt6/qt.toolchain.cmake \
#     -DQT_CHAINLOAD_TOOLCHAIN_FILE=$PWD/cmake/mingw-w64-x86_64.cmake \
#     -DGTest_DIR=/opt/qt6-mingw/lib/cmake/GTest -DCMAKE_CROSSCOMPILING_EMULATOR=wine
# scripts/test-windows.sh does this and runs the suites under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TOOLCHAIN_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TOOLCHAIN_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TOOLCHAIN_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${TOOLCHAIN_PREFIX}-windres)
# Libraries and headers come from the MinGW tree (and the Qt prefix Qt's file adds);
# programs such as moc are the host's.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${TOOLCHAIN_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
