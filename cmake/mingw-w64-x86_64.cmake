# Cross-building the plug-ins for Windows on x64 with Debian's MinGW-w64 (POSIX thread model).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(toolchainPrefix x86_64-w64-mingw32)
set(CMAKE_CXX_COMPILER ${toolchainPrefix}-g++-posix)
set(CMAKE_NM ${toolchainPrefix}-nm)
set(CMAKE_OBJDUMP ${toolchainPrefix}-objdump)
set(CMAKE_DLLTOOL ${toolchainPrefix}-dlltool)

# Libraries and headers come from the cross toolchain's own root; the few header-only ones borrowed from the build
# machine are linked in one by one (see BorrowedHeaders.cmake).
set(CMAKE_FIND_ROOT_PATH /usr/${toolchainPrefix})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
