# The boot files, disks and CDs of the tests and fuzz targets: see tests/support/media/media.h.
include_guard(GLOBAL)

set(VEXMIR_MEDIA "${PROJECT_BINARY_DIR}/media" CACHE INTERNAL "")

block()
    set(support "${PROJECT_SOURCE_DIR}/tests/support")
    set(program "${CMAKE_CURRENT_BINARY_DIR}/booted.elf")
    vexmir_add_boot_program(booted_guest OUTPUT "${program}" SOURCES "${support}/media/booted.c"
                            OPTIONS -I "${support}/guest" -Wl,--nmagic DEPENDS "${support}/guest/report.h")
    add_custom_command(
        OUTPUT "${VEXMIR_MEDIA}/hfs.img"
        COMMAND "${support}/media/make-media" "${program}" "${VEXMIR_MEDIA}"
        DEPENDS "${support}/media/make-media" booted_guest "${program}"
        COMMENT "Making the test media"
        VERBATIM)
    add_custom_target(test_media DEPENDS "${VEXMIR_MEDIA}/hfs.img")
endblock()

# vexmir_use_media(<executable>)
function(vexmir_use_media executable)
    add_dependencies(${executable} test_media)
    target_compile_definitions(${executable} PRIVATE VEXMIR_MEDIA="${VEXMIR_MEDIA}")
endfunction()
