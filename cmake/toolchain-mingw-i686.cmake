# SPDX-License-Identifier: MIT
# Cross-build for 32-bit Windows with Debian's mingw-w64 (g++-mingw-w64-i686).
#
# The posix thread model is named explicitly rather than left to the
# i686-w64-mingw32-g++ alternative (Debian's default is win32): GoogleTest
# needs std::mutex, which GCC 12's win32 model lacks. The program itself is
# single-threaded; with -static winpthread is linked in like the rest of the
# runtime, so no extra DLL is needed.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(ZQ_MINGW_PREFIX i686-w64-mingw32)
set(CMAKE_C_COMPILER ${ZQ_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZQ_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${ZQ_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ZQ_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Runs on a bare Windows: libgcc, libstdc++ and the rest linked in, so the
# .exe imports only system DLLs (KERNEL32, USER32, GDI32, msvcrt).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Test programs built for Windows run through Wine when CTest starts them,
# and GoogleTest lists its cases when the tests run, in the Wine prefix the
# test script made, not at build time.
find_program(ZQ_WINE wine)
if(ZQ_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${ZQ_WINE})
endif()
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
