// Reading the master drive by bus-master DMA.
#pragma once

#include <stdint.h>

enum { SECTOR_SIZE = 512 };

/// Reads 1 to 8 sectors into a buffer that lasts until the next call. Null if the drive fails.
const void* disk_read(uint32_t sector, unsigned count);
