set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)

# Every peer of a battle must compute the same bits: no fused multiply-add, no fast-math, and sums that wrap.
# With these, builds by g++ and by clang, at any optimisation level, for x86-64 and for ARM, play the same
# frames. 32-bit x86 with x87 arithmetic would not: it keeps floats at extra precision between steps, which moves
# the rounding of `toIntSingle`. No platform that the game ships for computes that way, so it is not a target.
add_compile_options(-ffp-contract=off -fwrapv)

add_compile_options(-Wall -Wextra -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL GNU)
    if(CMAKE_BUILD_TYPE STREQUAL Release OR GLIMMOCK_SANITIZE OR GLIMMOCK_TSAN)
        # When it optimises, g++ 12 reports uninitialised reads that cannot happen inside std::variant and
        # std::optional.
        set(optimiser_noise -Wno-maybe-uninitialized)
    endif()
    # Likewise overlaps inside std::string's operator+.
    add_compile_options(-Wno-restrict ${optimiser_noise})
endif()
if(GLIMMOCK_WERROR)
    add_compile_options(-Werror)
endif()

if(GLIMMOCK_SANITIZE)
    set(sanitizers -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all)
    add_compile_options(${sanitizers} -fno-omit-frame-pointer -D_GLIBCXX_ASSERTIONS)
    # Every check site keeps the address of its source place in writable data. In a position-independent program
    # each such address is one more relocation for the loader, millions of them in each program that links the
    # whole game, which almost doubled its size on disk; these test programs are linked at a fixed address.
    add_link_options(${sanitizers} -no-pie)
endif()

if(GLIMMOCK_FUZZ)
    # Every library is instrumented for coverage; only the fuzz targets link the fuzzer's own main(). Clang 14
    # cannot assemble the check of indirect calls' types beside the coverage counters, so that one check is off.
    set(sanitizers -fsanitize=address,undefined -fno-sanitize=function -fno-sanitize-recover=all)
    add_compile_options(-fsanitize=fuzzer-no-link ${sanitizers} -fno-omit-frame-pointer)
    add_link_options(${sanitizers})
endif()

if(GLIMMOCK_TSAN)
    # Asio orders its handlers with fences, which the sanitizer cannot model; g++ says so at every use.
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer -Wno-tsan)
    add_link_options(-fsanitize=thread)
endif()

# The builds that keep debugging information, the sanitizers' among them, store it compressed in the programs they
# link: a dozen of them hold the whole game each, and the debuggers and the sanitizers' symbolizer read it so.
if(CMAKE_BUILD_TYPE STREQUAL Debug)
    add_link_options(-Wl,--compress-debug-sections=zlib)
endif()

# The libraries are thin archives, which name their objects rather than hold a second copy of them: only this
# build's own links read them.
set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")

find_program(CCACHE ccache)
if(CCACHE)
    # Relative paths let several checkouts share one cache.
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${CCACHE})
endif()

# The faster linker, for this machine's own programs: a cross build links with its target's toolchain.
find_program(MOLD mold)
if(MOLD AND NOT CMAKE_CROSSCOMPILING)
    # The code that only start-up runs, and the rarely taken paths, each gathered in a section of their own,
    # as the other linkers gather them: spread among the rest, start-up alone brought nearly every page of a
    # program's code into memory.
    add_link_options(-fuse-ld=mold -Wl,-z,keep-text-section-prefix)
endif()
