// The phases of a packet command: the packet goes in, data comes out in DRQ blocks or by DMA, and a
// status phase ends it.
#include "foundation/log.h"
#include "io/ide/atapi.h"
#include "io/ide/ide_controller.h"

#include <algorithm>

namespace vexmir {

using namespace ide;

namespace {

constexpr Log log{"IO/IDE"};

void setInterruptReason(std::uint8_t reason) {
    using namespace InterruptReason;
    // The sector count register doubles as the interrupt reason during a packet command. The three
    // reason bits are replaced together, so none is left over from the phase before, and the other
    // bits stay.
    gIDEState.sectorCount = (gIDEState.sectorCount & ~(CommandOrStatus | ToHost | Release)) | reason;
}

// Assigning the whole status also drops the data request bit that beginDrqBlock set. The interrupt
// is left to the caller.
void enterStatusPhase(std::uint8_t status) {
    gIDEState.status = status;
    setInterruptReason(InterruptReason::CommandOrStatus | InterruptReason::ToHost);
}

/// The byte count register holds the largest block that the guest accepts, and gets this block's size.
void beginDrqBlock() {
    IDEState& state = gIDEState;
    IDEConfig& drive = state.drive();
    // From the second block on, the register holds the previous block's size, which serves as the
    // limit again. With 5000 bytes to send and a limit of 2048, the blocks are 2048, 2048 and 904
    // bytes.
    state.cylinder = std::min<std::int64_t>(state.cylinder, drive.atapiBytesLeft);
    drive.atapiByteCount = state.cylinder;
    state.blockBytesDone = 0;
    state.status |= Status::DataRequest;
    setInterruptReason(InterruptReason::ToHost | (state.sectorCount & InterruptReason::Release));
}

// Raises no interrupt, because the callers still have to fill the buffer or set up the block
// addresses before the guest may look.
void beginDataIn(const Packet& packet, std::int64_t size, std::int64_t allocation, std::uint32_t blockSize) {
    IDEState& state = gIDEState;
    // Data moves in words, so only the last block may be odd.
    if (state.cylinder == 0xffff || (state.cylinder % 2 != 0 && state.cylinder < allocation))
        --state.cylinder;
    // A limit of 0 would make blocks without bytes, and the data phase could not advance.
    if (state.cylinder == 0)
        log.fatal("byte_count==0\n");

    state.status = Status::Done;
    state.sectorPos = 0;
    state.transferBlockSize = blockSize;
    state.drive().atapiCommand = packet[0];
    // An allocation of 0 means that the command named none, and then the guest's byte count limits
    // the reply instead.
    state.drive().atapiBytesLeft = std::min<std::int64_t>(size, allocation ? allocation : state.cylinder);
    beginDrqBlock();
}

void seekTo(std::uint32_t block) {
    atapi_drive().setMode(gIDEState.readMode, static_cast<int>(gIDEState.transferBlockSize));
    atapi_drive().seek(block);
}

// The sense depends on whether the disc is still in. atapi_fail raises the interrupt itself, so
// callers must not raise another.
void failTransfer() {
    gIDEState.transferFailed = true;
    atapi_fail(atapi_drive().isReady() ? kMediumError : kNotReady);
}

/// Reads the next block into the sector buffer; false if the disc is gone or the host fails.
bool refillBuffer() {
    IDEState& state = gIDEState;
    IDEConfig& drive = state.drive();
    if (drive.atapiCommand != AtapiCommand::Read10 && drive.atapiCommand != AtapiCommand::ReadCd)
        log.fatal("unknown atapi state\n");
    // The user can take an unlocked disc out at any moment, and the guest must outlive that.
    if (!atapi_drive().isReady()) {
        log.warning("read with cdrom not ready\n");
        return false;
    }

    // The seek and the read depend on the same drive position, so one lock covers both.
    const DriveLock lock(atapi_drive());
    seekTo(drive.atapiNextLBA++);
    --drive.atapiBlocksLeft;
    state.sectorPos = 0;
    // A short read counts as a failure, so the guest never gets a partly filled block.
    return atapi_drive().readBlock(state.sectorBuffer.data()) >= static_cast<int>(state.transferBlockSize);
}

} // namespace

// The cast is unchecked, so call this only while the selected drive is a CD-ROM.
CDROMDevice& atapi_drive() { return static_cast<CDROMDevice&>(*gIDEState.drive().device); }

void atapi_request_packet() {
    IDEState& state = gIDEState;
    state.drive().dmaMode = state.features & PacketFeature::Dma;
    if (state.features & PacketFeature::Overlap)
        log.fatal("ATAPI feature overlapped not supported\n");
    // The command bit without ToHost tells the guest that the drive is waiting for the packet.
    state.sectorCount = InterruptReason::CommandOrStatus;
    state.status = Status::Transferring;
}

void atapi_write_data(std::uint16_t word) {
    IDEState& state = gIDEState;
    Packet packet{};
    if (state.sectorPos >= packet.size())
        log.fatal("sectorpos >= PACKET_SIZE\n");
    state.putWord(word);
    if (state.sectorPos < packet.size())
        return;
    // The packet needs its own copy, because atapi_reply clears the sector buffer while it may
    // still be in use.
    std::copy_n(state.sectorBuffer.begin(), packet.size(), packet.begin());
    const DriveLock lock(atapi_drive());
    // Cleared before the command runs, so that the check below sees only what atapi_send_blocks
    // set for this packet.
    state.sendsBlocks = false;
    atapi_execute(packet);
    if (state.drive().dmaMode && !state.sendsBlocks)
        log.warning("can't use dma with atapi command %x\n", packet[0]);
}

// Two counters run side by side: sectorPos within the buffered sector and blockBytesDone within
// the DRQ block. With 2048-byte sectors and a byte count of 512, one refill serves four DRQ
// blocks.
std::uint16_t atapi_read_data() {
    IDEState& state = gIDEState;
    IDEConfig& drive = state.drive();
    if (state.sectorPos >= state.transferBlockSize && !refillBuffer()) {
        failTransfer();
        return 0;
    }
    const std::uint16_t word = state.takeWord();
    state.blockBytesDone += sizeof word;
    // An odd last block ends half a word early: 5 bytes take three words, which count as 6. That
    // is why the announced size, not the bytes counted, is subtracted below.
    if (state.blockBytesDone < drive.atapiByteCount)
        return word;

    drive.atapiBytesLeft -= drive.atapiByteCount;
    if (drive.atapiBytesLeft > 0)
        beginDrqBlock();
    else
        enterStatusPhase(Status::Done);
    // Comes after the registers are set, since it announces either the next block or the status
    // phase.
    ide_raise_interrupt();
    return word;
}

void atapi_succeed() {
    enterStatusPhase(Status::Done);
    ide_raise_interrupt();
}

// The sense key also goes into the upper half of the error register, so key 2 reads as 0x20.
void atapi_fail(CheckCondition condition) {
    gIDEState.drive().senseData = {.key = condition.key, .asc = condition.asc};
    gIDEState.error = condition.key << 4;
    enterStatusPhase(Status::Failed);
    ide_raise_interrupt();
}

// The reply must fit into the sector buffer and must not point into it, because the buffer is
// cleared before the copy. A 36-byte reply with an allocation of 18 sends 18 bytes.
void atapi_reply(const Packet& packet, std::span<const std::uint8_t> reply, std::uint32_t allocation) {
    beginDataIn(packet, std::ssize(reply), allocation, kCDBlockSize);
    gIDEState.sectorBuffer = {};
    std::ranges::copy(reply, gIDEState.sectorBuffer.begin());
    ide_raise_interrupt();
}

void atapi_send_blocks(const Packet& packet, std::uint32_t first, std::uint32_t count,
                       std::uint32_t blockSize) {
    IDEState& state = gIDEState;
    IDEConfig& drive = state.drive();
    state.sendsBlocks = true;
    if (blockSize == 0) {
        state.transferBlockSize = 0;
        return atapi_succeed();
    }
    // Widened first, because 0x200000 blocks of 2048 bytes already overflow 32 bits.
    const std::int64_t size = std::int64_t{count} * blockSize;
    beginDataIn(packet, size, size, blockSize);
    state.sectorPos = blockSize; // so the first data read fetches the first block
    drive.atapiNextLBA = first;
    drive.atapiBlocksLeft = count;
    if (!drive.dmaMode)
        return ide_raise_interrupt();

    state.dmaLBA = first;
    state.dmaBlocks = count;
    seekTo(first);
    // The status phase comes before the start, because the bus master may run the whole transfer
    // within that call and end it in atapi_end_dma, whose failure status must not be overwritten.
    // If the guest has not set the start bit yet, the transfer waits for it.
    enterStatusPhase(Status::Done);
    state.controller->bmide_start_dma(false);
}

// On success the status phase is already set, so only the interrupt is left to raise. A transfer
// that the bus master cut off at the end of the disc also counts as failed.
void atapi_end_dma(std::uint32_t blocksMoved) {
    if (blocksMoved < gIDEState.dmaBlocks)
        failTransfer();
    else
        ide_raise_interrupt();
}

} // namespace vexmir
