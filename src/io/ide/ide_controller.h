// The IDE controller on the PCI bus: one channel with its register blocks, its interrupt and its
// bus-master DMA engine.
#pragma once

#include "io/ide/ide_state.h"
#include "io/pci/pci_device.h"
#include "io/pic.h"

namespace vexmir {

class IDE_Controller : public PCI_Device {
public:
    IDE_Controller();

    bool readDeviceIO(unsigned bar, std::uint32_t offset, std::uint32_t& data, unsigned size) override;
    bool writeDeviceIO(unsigned bar, std::uint32_t offset, std::uint32_t data, unsigned size) override;
    void writeConfig(unsigned reg, int offset, int size) override;

    void raiseInterrupt();

    /// A transfer takes a DMA command and a rise of the start bit, in either order. Each of the two
    /// calls this; the second runs the transfer and returns true.
    bool bmide_start_dma(bool fromStart);

private:
    void cancelInterrupt();
    std::uint32_t readCommandBlock(std::uint32_t port);

    std::uint8_t& busMaster(unsigned port) { return configSpace[ide::kBusMasterConfig + port]; }
    bool readBusMaster(std::uint32_t port, std::uint32_t& data, unsigned size);
    bool writeBusMaster(std::uint32_t port, std::uint32_t data, unsigned size);
    void writeBusMasterCommand(std::uint8_t value);
    void writeInterruptControl(std::uint8_t value);
    void writeBusMasterStatus(std::uint8_t value);
    void runDma();

    int mRaisedLine = IrqIde;
    bool mStartWaiting = false; // the start bit has risen, and no transfer has used the rise yet
};

inline void ide_raise_interrupt() { gIDEState.controller->raiseInterrupt(); }

} // namespace vexmir
