// The boot files, disks and CDs that the build makes for tests. Give the test executable to
// vexmir_use_media() in CMake. The program on all of them is booted.c.
//
//   program.elf, program.xcoff, program.bin    the program; the last runs at 0x01000000
//   program.tbxi    a boot script followed by the XCOFF file
//   numbers         the lines "1" to "3000"
//   hfs.img         2: a Linux partition that starts with `numbers`
//                   3: HFS, with /Data/numbers, the script /Data/circle that boots itself, and the
//                      blessed folder /System/Boot, whose script Start boots the ELF file `program`
//                   4: HFS without a blessed folder; its /numbers is scattered over many extents
//   hybrid.iso      2: HFS, with a script that boots the ELF file beside it
//   native.img      3: HFS+, with program.tbxi as /System/Boot/Start
//   wrapped.img     2: the same volume inside an HFS wrapper
//   bootcode.img    2: program.bin as Apple boot code
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace vexmir {

/// All tests share these files: a hard disk gets a copy.
inline std::string mediumPath(std::string_view name) { return VEXMIR_MEDIA "/" + std::string(name); }

inline std::string readMedium(std::string_view name) {
    std::ostringstream content;
    content << std::ifstream(mediumPath(name), std::ios::binary).rdbuf();
    return content.str();
}

} // namespace vexmir
