/*
 * Reads sectors by handing the controller a table with a single memory region, giving the drive
 * its command and polling until the transfer ends. The firmware supplies the port addresses and
 * the physical addresses, since the controller does not see the processor's translation. The one
 * static buffer serves every call.
 */
#include "disk.h"

#include "firmware.h"
#include "hardware.h"

// The command block.
enum { SECTOR_COUNT = 2, LBA_LOW, LBA_MID, LBA_HIGH, DRIVE_HEAD, COMMAND, STATUS = COMMAND };
enum { MASTER_LBA = 0xe0, READ_DMA = 0xc8, STATUS_ERROR = 0x01 };

// The bus-master block.
enum { DMA_COMMAND = 0, DMA_STATUS = 2, DMA_TABLE = 4 };
enum { DMA_START = 0x01, DMA_TO_MEMORY = 0x08, DMA_ERROR = 0x02, DMA_DONE = 0x04 };
#define LAST_REGION 0x80000000u

// Neither crosses a page, so each is contiguous in physical memory.
static _Alignas(4096) uint8_t buffer[8 * SECTOR_SIZE];
static _Alignas(8) uint32_t region_table[2];

static uint32_t physical_address(const void* pointer) {
    cell results[5];
    of_call("call-method", 3, 5, results, "translate", of_cell(of_finddevice("/chosen"), "mmu", 0), pointer);
    return results[4];
}

/// "assigned-addresses" has five cells for each base address register; the third is the port.
static uint32_t register_block(unsigned bar) {
    return PCI_IO_SPACE +
           of_cell(of_finddevice("/pci/pci-bridge/pci-ata"), "assigned-addresses", 5 * bar + 2);
}

const void* disk_read(uint32_t sector, unsigned count) {
    const uint32_t drive = register_block(0), dma = register_block(4);

    region_table[0] = __builtin_bswap32(physical_address(buffer));
    // The controller reads the table as little-endian, hence the swap. Three sectors give
    // 0x80000000 | 1536 = 0x80000600.
    region_table[1] = __builtin_bswap32(LAST_REGION | count * SECTOR_SIZE);
    write32_le(dma + DMA_TABLE, physical_address(region_table));
    // Writing a 1 clears these bits. If an old one stayed set, the loop below would end at once.
    write8(dma + DMA_STATUS, DMA_DONE | DMA_ERROR);

    // The head register takes bits 24 to 27 of the sector number, so the number must be below
    // 2^28.
    write8(drive + DRIVE_HEAD, MASTER_LBA | sector >> 24);
    write8(drive + LBA_HIGH, sector >> 16);
    write8(drive + LBA_MID, sector >> 8);
    write8(drive + LBA_LOW, sector);
    write8(drive + SECTOR_COUNT, count);
    write8(drive + COMMAND, READ_DMA);

    write8(dma + DMA_COMMAND, DMA_TO_MEMORY | DMA_START);
    while (!(read8(dma + DMA_STATUS) & (DMA_DONE | DMA_ERROR)) && !(read8(drive + STATUS) & STATUS_ERROR)) {
    }
    // Clears the start bit and leaves the direction as it was.
    write8(dma + DMA_COMMAND, DMA_TO_MEMORY);
    return read8(drive + STATUS) & STATUS_ERROR ? 0 : buffer;
}
