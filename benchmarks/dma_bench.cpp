// How fast DMA reads an image that the host has cached, beside plain 64 KiB reads of the same file.
// Every command goes through the controller's ports, as a driver's would. The goal is a quarter of the
// host's speed.

#include "io/ide/ide_driver.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>

#include <fcntl.h>
#include <unistd.h>

namespace vexmir {
namespace {

using Ide = IdeDriver;

// The image is a whole number of chunks, and each chunk is a whole number of pages, so the loops
// below never have a partial piece to handle.
constexpr std::uint32_t kImageSize = 128 * Ide::kCylinder, kChunk = 64 << 10, kPage = 4 << 10;
constexpr std::uint32_t kDiscBlock = 2048;
constexpr int kAttempts = 15;

// `timePass` steps by whole chunks. A remainder would make the last `pread` come up short and the
// last DMA command run past the end of the image.
static_assert(kImageSize % kChunk == 0);

void commandDisk(std::uint32_t offset) {
    Ide::issue(Ide::ReadDma, offset / Ide::kSector, kChunk / Ide::kSector);
}

void commandCDROM(std::uint32_t offset) {
    // The block number goes into the packet with its high byte first. Its top byte is a constant
    // 0, because the image has far fewer than 2^24 blocks. Offset 655360 is block 320, or 0x140,
    // so the three bytes behind it stand for 0, 1 and 0x40. The length is 65536 / 2048 = 32
    // blocks.
    constexpr int kRead10 = 0x28;
    const int block = offset / kDiscBlock;
    Ide::selectDrive(1);
    Ide::sendPacket({kRead10, 0, 0, block >> 16, block >> 8, block, 0, 0, kChunk / kDiscBlock}, kDiscBlock,
                    true);
}

struct Workload {
    const char* name;
    void (*command)(std::uint32_t offset);
    std::uint32_t bufferSize;
};

constexpr Workload kWorkloads[] = {
    {"disk, one buffer", commandDisk, kChunk},
    {"disk, scattered pages", commandDisk, kPage},
    {"CD, one buffer", commandCDROM, kChunk},
    {"CD, scattered pages", commandCDROM, kPage},
};

/// The seconds that it takes to go through the image.
double timePass(auto readChunk) {
    const auto start = std::chrono::steady_clock::now();
    for (std::uint32_t offset = 0; offset < kImageSize; offset += kChunk)
        readChunk(offset);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool measure(const Workload& workload, int image) {
    Ide::Regions buffers;
    // Doubling the offset leaves a gap after each buffer that is as large as the buffer, so no two
    // of them adjoin in memory. Pages give 16 regions at 0, 8 KiB, 16 KiB and so on. A buffer of
    // 64 KiB gives a single region.
    for (std::uint32_t offset = 0; offset < kChunk; offset += workload.bufferSize)
        buffers.push_back({Ide::kBuffer + 2 * offset, workload.bufferSize});
    std::vector<std::uint8_t> chunk(kChunk);
    bool sound = true;

    const auto byHost = [&](std::uint32_t offset) {
        // An error gives -1 and a truncated file a smaller count, so both clear `sound`. That also
        // covers an image that could not be opened.
        sound &= pread(image, chunk.data(), kChunk, offset) == kChunk;
    };
    const auto byDma = [&](std::uint32_t offset) {
        Ide::setTable(buffers);
        workload.command(offset);
        Ide::startDma(Ide::ToMemory);
        sound &= Ide::stopDma() == Ide::DmaDone && Ide::in(Ide::Status) == Ide::Done;
    };

    // The shortest time is the one least disturbed by the rest of the host.
    double host = 1e9, dma = 1e9;
    // The two passes alternate, so a slow spell on the host affects both sides of the ratio.
    for (int i = 0; i < kAttempts; ++i) {
        host = std::min(host, timePass(byHost));
        dma = std::min(dma, timePass(byDma));
    }

    // The comparison has a pass of its own, which keeps its cost out of the times. It must follow
    // each chunk directly, because the next one overwrites the buffers. Region 3 of the scattered
    // pages lies 24 KiB behind `kBuffer` and must equal bytes 12288 to 16383 of the chunk.
    timePass([&](std::uint32_t offset) {
        byHost(offset);
        byDma(offset);
        for (std::size_t i = 0; i < buffers.size(); ++i) {
            sound &=
                std::ranges::equal(DeviceBus::ram(buffers[i].address, workload.bufferSize),
                                   std::span(chunk).subspan(i * workload.bufferSize, workload.bufferSize));
        }
    });

    constexpr double kMebibytes = kImageSize / double{1 << 20};
    std::printf("%-22s %5.0f MiB/s, %.2f of the host's %5.0f MiB/s, data %s\n", workload.name,
                kMebibytes / dma, host / dma, kMebibytes / host, sound ? "matches" : "DIFFERS");
    return sound;
}

} // namespace
} // namespace vexmir

int main() {
    using namespace vexmir;

    DeviceBus bus;
    std::string content(kImageSize, 0);
    // The generator has its default seed, so each run reads the same image, and varied bytes
    // reveal a chunk that came from the wrong place.
    std::ranges::generate(content, std::minstd_rand{});
    const std::string path = bus.scratch.write("image.img", content);
    bus.powerOn(Ide::driveAt("master", path) + Ide::driveAt("slave", path) +
                "pci_ide0_slave_type = \"cdrom\"");
    DeviceBus::enableInterrupt(Ide::kIrq);

    const int image = open(path.c_str(), O_RDONLY);
    bool sound = true;
    for (const Workload& workload : kWorkloads)
        sound &= measure(workload, image);
    return sound ? EXIT_SUCCESS : EXIT_FAILURE;
}
