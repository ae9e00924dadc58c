// The base of every device on the PCI bus: a configuration space, and base address registers (BARs)
// that route memory and I/O accesses to the device's handlers.
#pragma once

#include "foundation/object.h"
#include "io/address_map.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace vexmir {

/// Byte offsets in the configuration header.
enum PciRegister : unsigned {
    PciVendorId = 0x00,
    PciDeviceId = 0x02,
    PciCommand = 0x04,
    PciStatus = 0x06,
    PciRevision = 0x08,
    PciProgrammingInterface = 0x09,
    PciSubclass = 0x0a,
    PciClass = 0x0b,
    PciHeaderType = 0x0e,
    PciBar0 = 0x10,
    PciExpansionRom = 0x30,
    PciInterruptLine = 0x3c,
    PciInterruptPin = 0x3d,
    PciMinimumGrant = 0x3e,
    PciMaximumLatency = 0x3f,
};

/// The low bits that every value of a BAR carries.
enum PciBarType : std::uint32_t { PciBarMemory = 0, PciBarIo = 1, PciBarPrefetchable = 8 };

struct PciIdentity {
    std::uint16_t vendor = 0;
    std::uint16_t device = 0;
    std::uint8_t baseClass = 0;
    std::uint8_t subclass = 0;
    std::uint8_t programmingInterface = 0;
    std::uint8_t revision = 0;
};

/// The data latch of the configuration mechanism. Bits 8k to 8k + 7 hold configuration byte reg + k.
extern std::uint32_t gPCI_Data;

class PCI_Device : public Object {
public:
    static constexpr int kMaxBars = 6;

    PCI_Device(const char* name, std::uint8_t bus, std::uint8_t dev);

    /// Orders by bus, then by device number.
    int compareTo(const Object* other) const override;

    // False when no BAR of this device holds the address. An access that a BAR holds and the
    // device's handler declines is fatal.
    virtual bool readMem(std::uint32_t addr, std::uint32_t& data, unsigned size);
    virtual bool readIO(std::uint32_t port, std::uint32_t& data, unsigned size);
    virtual bool writeMem(std::uint32_t addr, std::uint32_t data, unsigned size);
    virtual bool writeIO(std::uint32_t port, std::uint32_t data, unsigned size);

    // What devices override. `data` is the value as the guest loads or stores it, with no byte
    // reversal; a handler returns false for a register that it does not serve.

    /// Loads the dword at `reg` into `gPCI_Data`.
    virtual void readConfig(unsigned reg);
    virtual bool readDeviceMem(unsigned bar, std::uint32_t offset, std::uint32_t& data, unsigned size);
    virtual bool readDeviceIO(unsigned bar, std::uint32_t offset, std::uint32_t& data, unsigned size);
    /// Stores `gPCI_Data` in the dword at `reg`. The guest wrote `size` bytes of it, from byte `offset`.
    virtual void writeConfig(unsigned reg, int offset, int size);
    virtual bool writeDeviceMem(unsigned bar, std::uint32_t offset, std::uint32_t data, unsigned size);
    virtual bool writeDeviceIO(unsigned bar, std::uint32_t offset, std::uint32_t data, unsigned size);

    virtual void setCommand(std::uint16_t) {}
    virtual void setStatus(std::uint16_t) {}

    void assignMemAddress(unsigned bar, std::uint32_t addr);
    void assignIOPort(unsigned bar, std::uint32_t port);

protected:
    void setIdentity(const PciIdentity& identity);
    /// Implements a BAR of `range.size` bytes, a power of two, and places it at `range.base`.
    void addBar(unsigned bar, PciBarType type, AddressWindow range);

    std::array<std::uint8_t, 256> configSpace{}; // in PCI (little-endian) order
    std::string name;
    std::uint8_t bus;
    std::uint8_t dev;
    int barCount = kMaxBars;
    std::array<std::uint32_t, kMaxBars> barSize{}; // 0: not implemented
    std::array<std::uint32_t, kMaxBars> barType{};
    std::array<std::uint32_t, kMaxBars> memAddress{};
    std::array<std::uint32_t, kMaxBars> ioAddress{};

private:
    enum class Space { Memory, Io };

    struct BarHit {
        unsigned bar;
        std::uint32_t offset;
    };

    Space spaceOf(unsigned bar) const { return barType[bar] & PciBarIo ? Space::Io : Space::Memory; }
    std::optional<BarHit> findBar(Space space, std::uint32_t addr) const;
    void writeBar(unsigned bar);
};

} // namespace vexmir
