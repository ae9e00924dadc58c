// Turns a disk image into a seed for the volumes fuzzer.
// usage: pack_drive IMAGE SEED
#include "sparse_drive.h"

#include <fstream>
#include <string>

int main(int argc, char** argv) {
    using namespace vexmir;
    if (argc != 3)
        return 1;
    std::ifstream image(argv[1], std::ios::binary);
    std::ofstream seed(argv[2], std::ios::binary);
    std::string sector(kSparseSectorSize, '\0');
    for (unsigned number = 0; number < kSparseDriveSectors && image.read(sector.data(), kSparseSectorSize);
         ++number) {
        if (sector.find_first_not_of('\0') != std::string::npos)
            seed << static_cast<char>(number >> 8) << static_cast<char>(number) << sector;
    }
    return image.is_open() && seed.flush() ? 0 : 1;
}
