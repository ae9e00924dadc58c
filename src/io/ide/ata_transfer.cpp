// Moving a disk's sectors: the address in the registers, the PIO data phases and the disk's side of DMA.
// Sectors are moved up to the first that fails, and the registers are left naming that one.
#include "foundation/log.h"
#include "foundation/source_site.h"
#include "io/ide/ata.h"
#include "io/ide/ata_device.h"
#include "io/ide/ide_controller.h"

namespace vexmir {

using namespace ide;

namespace {

constexpr Log log{"IO/IDE"};

/// Lies outside every disk.
constexpr std::uint32_t kNoSuchSector = UINT32_MAX;

std::uint32_t registerLBA() {
    const IDEState& state = gIDEState;
    return (state.driveHead & DriveHead::Head) << 24 | state.cylinder << 8 | state.sectorNumber;
}

std::uint32_t addressedSector() {
    IDEState& state = gIDEState;
    const IDEConfig& disk = state.drive();
    if (disk.lbaMode)
        return registerLBA();
    if (state.sectorNumber < 1 || state.sectorNumber > disk.sectorsPerTrack)
        return kNoSuchSector;
    const std::uint32_t track = state.cylinder * disk.heads + (state.driveHead & DriveHead::Head);
    return track * disk.sectorsPerTrack + state.sectorNumber - 1;
}

std::uint32_t requestedSectors() { return gIDEState.sectorCount ? gIDEState.sectorCount : 256; }

void setHead(unsigned head) {
    gIDEState.driveHead = (gIDEState.driveHead & ~DriveHead::Head) | (head & DriveHead::Head);
}

void advanceAddress(std::uint32_t sectors) {
    IDEState& state = gIDEState;
    const IDEConfig& disk = state.drive();
    state.sectorCount -= sectors;
    if (disk.lbaMode) {
        const std::uint32_t lba = registerLBA() + sectors;
        setHead(lba >> 24);
        state.cylinder = lba >> 8;
        state.sectorNumber = lba;
    } else if (sectors > 0) {
        const std::uint32_t sector = state.sectorNumber + sectors - 1;
        const std::uint32_t head = (state.driveHead & DriveHead::Head) + sector / disk.sectorsPerTrack;
        state.sectorNumber = sector % disk.sectorsPerTrack + 1;
        setHead(head % disk.heads);
        state.cylinder += head / disk.heads;
    }
}

IDEDevice& disk() { return *gIDEState.drive().device; }

bool onDisk(std::uint32_t sector) { return sector < disk().getBlockCount(); }

void seekTo(std::uint32_t sector) {
    disk().setMode(kDiskModePlain, kSectorSize);
    disk().seek(sector);
}

/// Ends the command at a sector that was not moved. If the disk has that sector, the host has failed.
void failAt(std::uint32_t sector) {
    gIDEState.mode = TransferMode::Idle;
    gIDEState.transferFailed = true;
    ata_fail(onDisk(sector) ? Error::Aborted : Error::IdNotFound);
}

void beginPio(TransferMode mode) {
    IDEState& state = gIDEState;
    state.mode = mode;
    state.pioLBA = addressedSector();
    state.pioBlocks = requestedSectors();
    state.error = Error::None;
}

/// Moves the current sector between the disk and the sector buffer, or fails the command.
bool movePioSector() {
    IDEState& state = gIDEState;
    const DriveLock lock(disk());
    seekTo(state.pioLBA);
    const int moved = state.mode == TransferMode::PioWrite ? disk().writeBlock(state.sectorBuffer.data())
                                                           : disk().readBlock(state.sectorBuffer.data());
    if (moved < kSectorSize)
        failAt(state.pioLBA);
    return moved == kSectorSize;
}

/// Counts off the current sector and tells whether another follows.
bool nextPioSector() {
    advanceAddress(1);
    ++gIDEState.pioLBA;
    return --gIDEState.pioBlocks > 0;
}

void offerSector() {
    if (movePioSector()) {
        gIDEState.status = Status::Transferring;
        ide_raise_interrupt();
    }
}

void requestSector() {
    if (onDisk(gIDEState.pioLBA))
        gIDEState.status = Status::Transferring;
    else
        failAt(gIDEState.pioLBA);
}

} // namespace

void ata_read_sectors() {
    beginPio(TransferMode::PioRead);
    offerSector();
}

std::uint16_t ata_read_data() {
    IDEState& state = gIDEState;
    const std::uint16_t word = state.takeWord();
    if (state.sectorPos < kSectorSize)
        return word;
    state.sectorPos = 0;
    if (state.mode == TransferMode::PioRead && nextPioSector()) {
        offerSector();
    } else {
        state.mode = TransferMode::Idle;
        state.status = Status::Ready;
    }
    return word;
}

void ata_write_sectors() {
    beginPio(TransferMode::PioWrite);
    requestSector();
}

void ata_write_data(std::uint16_t word) {
    IDEState& state = gIDEState;
    state.putWord(word);
    if (state.sectorPos < kSectorSize)
        return;
    state.sectorPos = 0;
    if (state.mode != TransferMode::PioWrite) {
        const SourceSite site = SourceSite::here();
        log.fatal("invalid state in %s:%d\n", site.module().c_str(), site.line);
    }
    if (!movePioSector())
        return;
    if (nextPioSector()) {
        requestSector();
    } else {
        state.mode = TransferMode::Idle;
        state.status = Status::Done;
    }
    ide_raise_interrupt();
}

void ata_start_dma() {
    IDEState& state = gIDEState;
    state.dmaLBA = addressedSector();
    state.dmaBlocks = requestedSectors();
    state.transferBlockSize = kSectorSize;
    state.status = Status::Done;
    disk().acquire(); // until the transfer ends or another command withdraws it
    seekTo(state.dmaLBA);
    state.controller->bmide_start_dma(false);
}

bool ata_check_dma_direction(bool toMemory) {
    // Obeying the bus master would let a read overwrite the disk, or complete a write that never happened.
    const bool agrees = toMemory == (gIDEState.command == AtaCommand::ReadDma);
    if (!agrees)
        log.warning("bus master direction contradicts command '%x'\n", gIDEState.command);
    return agrees;
}

void ata_end_dma(std::uint32_t sectorsMoved) {
    advanceAddress(sectorsMoved);
    if (sectorsMoved < gIDEState.dmaBlocks)
        failAt(gIDEState.dmaLBA + sectorsMoved);
    else
        ide_raise_interrupt();
}

} // namespace vexmir
