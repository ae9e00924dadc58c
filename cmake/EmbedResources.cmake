# Writes the definitions for src/display/resources.h.
# usage: cmake -DRESOURCES=<folder> -DOUTPUT=<source file> -P EmbedResources.cmake
cmake_minimum_required(VERSION 3.25)

# The bytes of a file, as the elements of a C++ array.
function(file_bytes result path)
    file(READ "${path}" digits HEX)
    string(REGEX REPLACE "(..)" "0x\\1," bytes "${digits}")
    set(${result} "${bytes}" PARENT_SCOPE)
endfunction()

# The same for the SFNT file (see src/display/font.h) that a font sheet describes.
function(font_bytes result path)
    set(width 8)
    set(height 15)
    set(glyphs_per_band 8)

    file(STRINGS "${path}" lines REGEX "^ *[.#]")
    string(REGEX MATCHALL "[^ ;]+" rows "${lines}")
    set(index 0)
    foreach(row IN LISTS rows)
        math(EXPR code "${index} / (${glyphs_per_band} * ${height}) * ${glyphs_per_band} + ${index} % ${glyphs_per_band}")
        math(EXPR index "${index} + 1")
        string(REGEX MATCHALL "[.#]" pixels "${row}")
        list(LENGTH pixels count)
        if(NOT count EQUAL width)
            message(FATAL_ERROR "${path}: the row '${row}' of glyph ${code} is not ${width} of '.' and '#'")
        endif()
        # The leftmost pixel is the lowest bit.
        list(REVERSE pixels)
        list(JOIN pixels "" bits)
        string(APPEND glyph_${code} "0b${bits},0,")
    endforeach()
    math(EXPR expected "256 * ${height}")
    if(NOT index EQUAL expected)
        message(FATAL_ERROR "${path}: there must be 256 glyphs of ${height} rows")
    endif()

    string(REPEAT "0," 12 reserved)
    set(bytes "'S','F','N','T',${height},${reserved}")
    foreach(code RANGE 255)
        string(APPEND bytes "\n${width},${glyph_${code}}")
    endforeach()
    string(REPLACE "." "0" bytes "${bytes}")
    string(REPLACE "#" "1" bytes "${bytes}")
    set(${result} "${bytes}" PARENT_SCOPE)
endfunction()

font_bytes(ppc_font "${RESOURCES}/font.txt")
file_bytes(ppc_img "${RESOURCES}/logo.gif")
file_bytes(ppc_button_changecd "${RESOURCES}/change_cd.gif")

set(source "// Made by the build from resources/.\n#include \"display/resources.h\"\n")
foreach(name ppc_font ppc_img ppc_button_changecd)
    string(APPEND source "\nconstexpr std::uint8_t ${name}_bytes[] = {${${name}}};\n"
                         "const std::span<const std::uint8_t> vexmir::${name} = ${name}_bytes;\n")
endforeach()
file(WRITE "${OUTPUT}" "${source}")
