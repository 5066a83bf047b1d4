# Cross-builds for 64-bit ARM Linux with Debian's cross compiler, and runs what it built through qemu-user:
#   ./dev world aarch64
# Only the lockstep world builds this way (GLIMMOCK_WORLD_ONLY): it is what must agree across processors.
#
# The compiler brings the target's C and C++ libraries (under /usr/aarch64-linux-gnu). The libraries that the
# world links come from Debian's arm64 packages, which ./dev unpacks into a folder of the build's own, so that the
# machine's own packages stay as they are.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(triple aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${triple}-gcc)
set(CMAKE_CXX_COMPILER ${triple}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${triple})

cmake_path(ABSOLUTE_PATH CMAKE_CURRENT_LIST_DIR NORMALIZE OUTPUT_VARIABLE source)
set(GLIMMOCK_ARM64_LIBRARIES ${source}/../build/sysroot-arm64)
cmake_path(NORMAL_PATH GLIMMOCK_ARM64_LIBRARIES)
if(NOT EXISTS ${GLIMMOCK_ARM64_LIBRARIES}/usr/include/google/protobuf)
    message(FATAL_ERROR "The arm64 libraries are missing from ${GLIMMOCK_ARM64_LIBRARIES}: "
                        "./dev world aarch64 fetches them.")
endif()

# Libraries, headers and packages come only from the target's folders (x86-64 ones would link, then fail);
# programs that run during the build, such as protoc, from this machine's.
set(CMAKE_FIND_ROOT_PATH ${GLIMMOCK_ARM64_LIBRARIES} /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} ${GLIMMOCK_ARM64_LIBRARIES}/usr/lib/${triple}/pkgconfig:${GLIMMOCK_ARM64_LIBRARIES}/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${GLIMMOCK_ARM64_LIBRARIES})
# Some headers include others from the target's own folder (OpenSSL's configuration), which the compiler only
# knows for its own libraries.
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES ${GLIMMOCK_ARM64_LIBRARIES}/usr/include/${triple}
                                           ${GLIMMOCK_ARM64_LIBRARIES}/usr/include)

# Tests, and the tools that generate content, run under emulation, and find the unpacked libraries at run time.
set(CMAKE_CROSSCOMPILING_EMULATOR
    qemu-aarch64-static -L /usr/${triple}
    -E LD_LIBRARY_PATH=${GLIMMOCK_ARM64_LIBRARIES}/usr/lib/${triple}:${GLIMMOCK_ARM64_LIBRARIES}/lib/${triple})
