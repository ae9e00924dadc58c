// The fixture of the IDE tests: a disk as master and a CD-ROM as slave, both full of known noise.
#pragma once

#include "io/device_test.h"
#include "io/ide/cdrom_device.h"
#include "io/ide/ide.h"
#include "io/ide/ide_driver.h"

#include <algorithm>
#include <filesystem>
#include <random>

namespace vexmir {

class IdeTest : public DeviceTest, public IdeDriver {
protected:
    static constexpr std::uint32_t kDiskSectors = 2 * 16 * 63, kBlock = 2048, kDiscBlocks = 40;

    IdeTest() { install(scratch.write("disk.img", disk), scratch.write("disc.iso", disc)); }

    /// An empty path leaves the position empty.
    void install(const std::string& master, const std::string& slave = "") {
        powerOn((master.empty() ? "" : driveAt("master", master)) +
                (slave.empty() ? "" : driveAt("slave", slave)));
        enableInterrupt(kIrq);
    }

    static std::string noise(std::size_t size, unsigned seed = 0) {
        std::string bytes(size, 0);
        std::ranges::generate(bytes,
                              [random = std::minstd_rand(seed + 1)]() mutable { return random() >> 8; });
        return bytes;
    }

    std::string sparseFile(std::string_view name, std::uint64_t size) const {
        std::filesystem::resize_file(scratch.write(name, ""), size);
        return scratch.path(name);
    }

    std::string sectors(std::uint32_t first, std::uint32_t count = 1) const {
        return disk.substr(first * kSector, count * kSector);
    }

    /// Notes a change that the disk image should show.
    void expectWritten(std::uint32_t first, const std::string& data) {
        disk.replace(first * kSector, data.size(), data);
    }

    /// Whether the image file, whole, is what `disk` says.
    testing::AssertionResult imageIsAsExpected() const { return same(scratch.read("disk.img"), disk); }

    static testing::AssertionResult same(const std::string& actual, const std::string& expected) {
        if (actual == expected)
            return testing::AssertionSuccess();
        return testing::AssertionFailure()
               << actual.size() << " bytes against " << expected.size() << ", apart from byte "
               << std::ranges::mismatch(actual, expected).in1 - actual.begin();
    }

    static std::string gather(const Regions& regions) {
        std::string bytes;
        for (const Region& region : regions)
            std::ranges::copy(ram(region.address, region.size), std::back_inserter(bytes));
        return bytes;
    }

    static void scatter(const Regions& regions, std::string_view bytes) {
        for (const Region& region : regions) {
            std::ranges::copy(bytes.substr(0, region.size), ram(region.address, region.size).begin());
            bytes.remove_prefix(region.size);
        }
    }

    /// Serves the interrupt: the status, or -1 if the processor was not interrupted.
    static int interruptStatus() { return interruptRequested() ? in(Status) : -1; }

    /// The error register if the drive interrupted with a failure, else -1.
    static int reportedError() { return interruptStatus() == Failed ? in(Error) : -1; }

    static CDROMDeviceFile& cdrom() { return static_cast<CDROMDeviceFile&>(*ide_get_config(1)->device); }

    std::string disk = noise(kDiskSectors * kSector, 100);
    std::string disc = noise(kDiscBlocks * kBlock, 200);
};

} // namespace vexmir
