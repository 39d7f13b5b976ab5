# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (the posix thread model, which
# std::thread and Qt's threads need), against the SDK that packaging/windows/sdk.sh builds.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
# Qt 6 runs on Windows 10 and later.
set(CMAKE_SYSTEM_VERSION 10)

set(party_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${party_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${party_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${party_mingw}-windres)
set(CMAKE_AR ${party_mingw}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${party_mingw}-gcc-ranlib-posix CACHE FILEPATH "")

# The SDK's prefix comes from the environment, so the libraries it builds (which include this file)
# and the project's own build find the same one.
if(NOT DEFINED PARTY_WINDOWS_SDK)
  set(PARTY_WINDOWS_SDK "$ENV{PARTY_WINDOWS_SDK}")
endif()
if(NOT PARTY_WINDOWS_SDK)
  message(FATAL_ERROR "PARTY_WINDOWS_SDK names no SDK prefix: ./dev windows sets it")
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${party_mingw} ${PARTY_WINDOWS_SDK})
list(APPEND CMAKE_PREFIX_PATH ${PARTY_WINDOWS_SDK})

# Tools (moc, rcc, lrelease, perl) run on this machine; headers, libraries and packages are the
# target's only, so nothing of the Linux system slips into a Windows binary.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} "${PARTY_WINDOWS_SDK}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Qt's own tools are the host's Qt of the same version.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)

# Test programs (and CMake's try_run) run under Wine, in the project's own prefix.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run)
