// The controller's bus master: its registers, and the engine that moves blocks between a drive and
// the buffers that a table of physical region descriptors (PRDs) names.
#include "cpu/ppc_memory.h"
#include "foundation/endianess.h"
#include "foundation/log.h"
#include "io/ide/ata.h"
#include "io/ide/atapi.h"
#include "io/ide/ide_controller.h"

#include <algorithm>

namespace vexmir {

using namespace ide;

namespace {

constexpr Log log{"IO/IDE"};

/// Hands out the buffers of a PRD table piece by piece. This is the one place where the guest's
/// addresses become host memory.
class PrdCursor {
public:
    explicit PrdCursor(std::uint32_t table) : mNextEntry(table) { fetchEntry("false 46\n"); }

    /// The next 1 to `limit` bytes.
    std::span<std::uint8_t> take(std::uint64_t limit) {
        if (usedUp())
            log.fatal("false1\n");
        const auto piece = mBuffer.first(std::min<std::uint64_t>(limit, mBuffer.size()));
        mBuffer = mBuffer.subspan(piece.size());
        if (mBuffer.empty() && !mLastEntry)
            fetchEntry("false2\n");
        return piece;
    }

    void skip(std::uint64_t size) {
        while (size > 0)
            size -= take(size).size();
    }

    void gather(std::span<std::uint8_t> bytes) {
        for (auto next = bytes.begin(); next != bytes.end();)
            next = std::ranges::copy(take(bytes.end() - next), next).out;
    }

    void scatter(std::span<const std::uint8_t> bytes) {
        for (auto next = bytes.begin(); next != bytes.end();) {
            const auto piece = take(bytes.end() - next);
            next = std::ranges::copy(std::span(next, piece.size()), piece.begin()).in;
        }
    }

    /// The most that `take` can give in one piece.
    std::size_t contiguous() const { return mBuffer.size(); }
    bool usedUp() const { return mBuffer.empty(); }

private:
    static constexpr unsigned kEntrySize = 8, kAddressField = 0, kSizeField = 4, kFlagsField = 7;
    static constexpr std::uint8_t kEndOfTable = 0x80;
    static constexpr std::uint32_t kSizeForZero = 0x10000;

    void fetchEntry(const char* badBufferText) {
        const auto entry = ppc_physical_span(mNextEntry, kEntrySize);
        if (!entry)
            log.fatal("false 47\n");
        const std::uint32_t size = load_le<std::uint16_t>(&(*entry)[kSizeField]);
        const auto buffer =
            ppc_physical_span(load_le<std::uint32_t>(&(*entry)[kAddressField]), size ? size : kSizeForZero);
        if (!buffer)
            log.fatal("%s", badBufferText);
        mBuffer = *buffer;
        mLastEntry = (*entry)[kFlagsField] & kEndOfTable;
        mNextEntry += kEntrySize;
    }

    std::uint32_t mNextEntry;
    std::span<std::uint8_t> mBuffer; // what is left of the current entry's
    bool mLastEntry = false;
};

constexpr unsigned kBatchSize = 0x10000;

/// Moves up to `kBatchSize` bytes with one call to the drive, and returns their number.
unsigned moveBatch(IDEDevice& drive, PrdCursor& table, unsigned size, bool toMemory) {
    if (table.contiguous() >= size) {
        std::uint8_t* buffer = table.take(size).data();
        return toMemory ? drive.read(buffer, size) : drive.write(buffer, size);
    }
    // Guests mostly name single pages, and copying one costs far less than a host call for it.
    static std::array<std::uint8_t, kBatchSize> staging;
    if (!toMemory) {
        table.gather(std::span(staging).first(size));
        return drive.write(staging.data(), size);
    }
    const int count = drive.read(staging.data(), size);
    table.scatter(std::span(staging).first(count));
    return count;
}

/// Returns the number of bytes moved before the drive failed, or `size`.
std::uint64_t moveBytes(IDEDevice& drive, PrdCursor& table, std::uint64_t size, bool toMemory) {
    // A dry run, so that a bad table ends the process before it has changed half a write's sectors.
    PrdCursor(table).skip(size);

    std::uint64_t moved = 0;
    while (moved < size) {
        const unsigned batch = std::min<std::uint64_t>(size - moved, kBatchSize);
        const unsigned count = moveBatch(drive, table, batch, toMemory);
        moved += count;
        if (count < batch)
            break;
    }
    return moved;
}

constexpr std::uint8_t withBits(std::uint8_t target, std::uint8_t mask, std::uint8_t value) {
    return (target & ~mask) | (value & mask);
}

} // namespace

bool IDE_Controller::readBusMaster(std::uint32_t port, std::uint32_t& data, unsigned size) {
    if (port == BusMasterPort::PrdTable && size == 4)
        data = load_be<std::uint32_t>(&busMaster(port));
    else if (port < BusMasterPort::PrdTable && size == 1)
        data = busMaster(port);
    else
        return false;
    return true;
}

bool IDE_Controller::writeBusMaster(std::uint32_t port, std::uint32_t data, unsigned size) {
    if (port != BusMasterPort::InterruptControl && size != (port == BusMasterPort::PrdTable ? 4 : 1))
        return false;
    switch (port) {
    case BusMasterPort::Command: writeBusMasterCommand(data); break;
    case BusMasterPort::InterruptControl: writeInterruptControl(data); break;
    case BusMasterPort::Status: writeBusMasterStatus(data); break;
    case BusMasterPort::Spare: busMaster(port) = data; break;
    case BusMasterPort::PrdTable: store_be<std::uint32_t>(&busMaster(port), data); break;
    default: return false;
    }
    return true;
}

void IDE_Controller::writeBusMasterCommand(std::uint8_t value) {
    std::uint8_t& command = busMaster(BusMasterPort::Command);
    const bool wasStarted = command & BusMasterCommand::Start, started = value & BusMasterCommand::Start;
    command = value & (BusMasterCommand::Start | BusMasterCommand::ToMemory);
    if (started && !wasStarted) {
        bmide_start_dma(true);
    } else if (wasStarted && !started) {
        if (mStartWaiting)
            busMaster(BusMasterPort::Status) &= ~BusMasterStatus::Active;
        mStartWaiting = false;
        cancelInterrupt();
    }
}

void IDE_Controller::writeInterruptControl(std::uint8_t value) {
    std::uint8_t& control = busMaster(BusMasterPort::InterruptControl);
    control = withBits(control, InterruptControl::Masked | InterruptControl::SecondaryMasked, value);
    if (control & InterruptControl::Pending)
        raiseInterrupt();
}

void IDE_Controller::writeBusMasterStatus(std::uint8_t value) {
    std::uint8_t& status = busMaster(BusMasterPort::Status);
    status &= ~(value & (BusMasterStatus::Error | BusMasterStatus::Interrupt));
    status = withBits(status, BusMasterStatus::DmaCapable, value);
    if (value & BusMasterStatus::Interrupt)
        cancelInterrupt();
}

bool IDE_Controller::bmide_start_dma(bool fromStart) {
    TransferMode& mode = gIDEState.mode;
    if (mode == TransferMode::PioRead || mode == TransferMode::PioWrite)
        log.fatal("invalid gIDEState.mode in write_bmdma_reg\n");

    std::uint8_t& status = busMaster(BusMasterPort::Status);
    status &= ~BusMasterStatus::Error;
    if (fromStart) {
        status |= BusMasterStatus::Active;
        mStartWaiting = true;
    } else {
        mode = TransferMode::DmaArmed;
    }
    if (!mStartWaiting || mode != TransferMode::DmaArmed)
        return false;
    mStartWaiting = false;
    mode = TransferMode::Idle;
    runDma();
    return true;
}

void IDE_Controller::runDma() {
    IDEState& state = gIDEState;
    IDEDevice& drive = *state.drive().device;
    const bool isDisk = state.drive().protocol == IDEProtocol::ATA;
    const bool toMemory = busMaster(BusMasterPort::Command) & BusMasterCommand::ToMemory;

    const std::uint32_t blocksToEnd = drive.getBlockCount() - std::min(state.dmaLBA, drive.getBlockCount());
    const std::uint32_t wanted = std::min(state.dmaBlocks, blocksToEnd);
    PrdCursor table(load_le<std::uint32_t>(&busMaster(BusMasterPort::PrdTable)));
    std::uint32_t moved = 0;
    if (isDisk ? ata_check_dma_direction(toMemory) : atapi_drive().isReady()) {
        const std::uint64_t blockSize = state.transferBlockSize;
        moved = moveBytes(drive, table, wanted * blockSize, toMemory) / blockSize;
    }
    drive.release();

    std::uint8_t& status = busMaster(BusMasterPort::Status);
    // An engine that is still active after a good transfer tells the driver that its table was too long.
    if (table.usedUp() || moved < state.dmaBlocks)
        status &= ~BusMasterStatus::Active;
    else
        status |= BusMasterStatus::Active;
    status |= BusMasterStatus::Interrupt | (moved < wanted ? BusMasterStatus::Error : 0);

    if (isDisk)
        ata_end_dma(moved);
    else
        atapi_end_dma(moved);
}

} // namespace vexmir
