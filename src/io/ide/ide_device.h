// A drive behind the IDE controller, and the file through which the firmware reads a whole drive.
#pragma once

#include "foundation/object.h"
#include "foundation/stream.h"
#include "foundation/sys_thread.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace vexmir {

/// The largest block of any drive: a raw CD sector.
inline constexpr int kMaxBlockSize = 2352;

class IDEDevice : public Object {
public:
    explicit IDEDevice(const char* name);
    IDEDevice(const IDEDevice&) = delete;
    IDEDevice& operator=(const IDEDevice&) = delete;
    ~IDEDevice() override;

    int toString(char* buf, int maxlen) const override;

    virtual void setError(const char* text) { errorText = text; }
    /// Null until something has failed.
    virtual const char* getError() const { return errorText ? errorText->c_str() : nullptr; }
    virtual int getBlockSize() const = 0;
    virtual std::uint32_t getBlockCount() const = 0;

    /// Names the block that the next transfer starts with.
    virtual bool seek(std::uint32_t block) = 0;
    // These four return the number of bytes moved, which falls short only when the medium ends or
    // the host fails. `read` and `write` take any amount and keep a partial block for the next call.
    virtual int read(unsigned char* buf, int n);
    virtual int write(const unsigned char* buf, int n);
    virtual int readBlock(unsigned char* buf) { return readBlocks(buf, 1); }
    virtual int writeBlock(const unsigned char* buf) { return writeBlocks(buf, 1); }
    /// Returns once all that was written is on the host's storage; false if the host fails.
    virtual bool flush() { return true; }

    /// A new `IDEDeviceFile` that the caller owns.
    virtual File* promGetRawFile();
    // Access by bytes. It leaves the position of a block transfer alone.
    virtual bool promSeek(FileOffset pos) = 0;
    virtual unsigned promRead(unsigned char* buf, unsigned n) = 0;

    /// Takes the drive's lock and drops a partial block.
    bool acquire();
    /// False if the lock was not held.
    bool release();
    void setMode(int newMode, int newBlockSize);

protected:
    // A run of whole blocks, so that a long transfer costs one host call.
    virtual int readBlocks(unsigned char* buf, int count) = 0;
    virtual int writeBlocks(const unsigned char* buf, int count) = 0;

    /// Sets the error text for an image that the host would not open.
    void setOpenError(const char* path, int hostError);

    int mode = 0;
    int blockSize = 0;

private:
    bool held = false;
    sys_mutex_handle mutex = nullptr;
    std::string name;
    std::array<unsigned char, kMaxBlockSize> buffer{};
    int bufferPos = 0; // bytes of `buffer` consumed or filled; 0 when no block is partial
    std::optional<std::string> errorText;
};

/// Holds a drive's lock for a scope.
class DriveLock {
public:
    explicit DriveLock(IDEDevice& drive) : mDrive(drive) { mDrive.acquire(); }
    ~DriveLock() { mDrive.release(); }
    DriveLock(const DriveLock&) = delete;
    DriveLock& operator=(const DriveLock&) = delete;

private:
    IDEDevice& mDrive;
};

/// A read-only view of a drive, with a position of its own.
class IDEDeviceFile : public File {
public:
    explicit IDEDeviceFile(IDEDevice* drive) : device(drive) {}

    String& getDesc(String& s) const override;
    FileOffset getSize() const override;
    unsigned read(void* buf, unsigned n) override;
    void seek(FileOffset pos) override;
    FileOffset tell() const override { return position; }

private:
    IDEDevice* device;
    FileOffset position = 0;
};

/// The position and length of the lowest run of one bits in `mask`; both 0 if there is none.
void mask_shift_and_width(int* shift, int* width, unsigned mask);

} // namespace vexmir
