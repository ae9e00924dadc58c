# Freestanding PowerPC programs, for the example machine, the tests and the benchmark.

# vexmir_add_guest(<target> OUTPUT <file> SOURCES <C or assembly>... [OPTIONS <flag>...] [DEPENDS <file>...])
#
# Compiles and links the sources in one step. OUTPUT is relative to the current binary directory;
# DEPENDS lists the headers and linker scripts.
function(vexmir_add_guest target)
    cmake_parse_arguments(PARSE_ARGV 1 guest "" "OUTPUT" "SOURCES;OPTIONS;DEPENDS")
    find_program(VEXMIR_GUEST_CC powerpc-linux-gnu-gcc REQUIRED)
    cmake_path(ABSOLUTE_PATH guest_OUTPUT BASE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
    add_custom_command(
        OUTPUT "${guest_OUTPUT}"
        COMMAND "${VEXMIR_GUEST_CC}" -O2 -Wall -Wextra -mcpu=750 -ffreestanding -fno-pic -fno-pie
                -fno-stack-protector -fno-asynchronous-unwind-tables -msdata=none
                -nostdlib -static -no-pie -Wl,--build-id=none,-z,noexecstack,--no-warn-rwx-segments
                ${guest_OPTIONS} ${guest_SOURCES} -lgcc -o "${guest_OUTPUT}"
        WORKING_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}"
        DEPENDS ${guest_SOURCES} ${guest_DEPENDS}
        COMMENT "Building guest ${target}"
        VERBATIM)
    add_custom_target(${target} DEPENDS "${guest_OUTPUT}")
endfunction()

# vexmir_add_boot_program(<target> OUTPUT <file> SOURCES ... [OPTIONS ...] [DEPENDS ...])
#
# A guest that the firmware can boot: an ELF file that starts at main(), with the run-time library
# of examples/runtime/.
function(vexmir_add_boot_program target)
    cmake_parse_arguments(PARSE_ARGV 1 guest "" "OUTPUT" "SOURCES;OPTIONS;DEPENDS")
    set(runtime "${PROJECT_SOURCE_DIR}/examples/runtime")
    vexmir_add_guest(${target}
        OUTPUT "${guest_OUTPUT}"
        SOURCES "${runtime}/start.S" "${runtime}/firmware.c" "${runtime}/text.c" ${guest_SOURCES}
        OPTIONS -I "${runtime}" -T "${runtime}/guest.ld"
                -fno-tree-loop-distribute-patterns # or memcpy's loop would become a call to memcpy
                -mno-powerpc-gfxopt                # stfiwx stops in the debugger
                ${guest_OPTIONS}
        DEPENDS "${runtime}/guest.ld" "${runtime}/firmware.h" "${runtime}/hardware.h" "${runtime}/text.h"
                ${guest_DEPENDS})
endfunction()
