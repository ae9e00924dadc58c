/*
 * Lets callers move any number of bytes to and from a drive that works in whole blocks, guards the
 * drive with a lock, and presents it as a file. `read` and `write` share one buffer and one
 * position for a partial block, so they belong between `acquire`, which resets that position, and
 * `release`. Both divide by `blockSize`, which must be set before the first transfer.
 * `IDEDeviceFile` uses the byte-wise calls instead and keeps its own position.
 */
#include "io/ide/ide_device.h"

#include "foundation/exception.h"
#include "foundation/format.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>

namespace vexmir {

IDEDevice::IDEDevice(const char* name) : name(name) { sys_create_mutex(&mutex); }

IDEDevice::~IDEDevice() {
    // A lock that is still held is given up first, so that the mutex is not destroyed while
    // locked.
    release();
    sys_destroy_mutex(mutex);
}

int IDEDevice::toString(char* buf, int maxlen) const {
    return maxlen < 1 ? 0 : kz_snprintf(buf, maxlen, "%s", name.c_str());
}

void IDEDevice::setOpenError(const char* path, int hostError) {
    std::array<char, 256> text{};
    kz_snprintf(text.data(), text.size(), "%s: could not open file (%s)", path, std::strerror(hostError));
    setError(text.data());
}

bool IDEDevice::acquire() {
    sys_lock_mutex(mutex);
    held = true;
    bufferPos = 0;
    return true;
}

bool IDEDevice::release() {
    if (!held)
        return false;
    held = false;
    sys_unlock_mutex(mutex);
    return true;
}

void IDEDevice::setMode(int newMode, int newBlockSize) {
    mode = newMode;
    blockSize = newBlockSize;
}

// Uses up the partial block, reads whole blocks straight into `buf`, then fetches one more block
// for the tail. With 512-byte blocks and an empty buffer, 1300 bytes take 2 direct blocks and 276
// bytes of a third, leaving `bufferPos` at 276. Once it reaches 512, the block counts as used up.
int IDEDevice::read(unsigned char* buf, int n) {
    int done = 0;
    if (bufferPos > 0 && bufferPos < blockSize) {
        done = std::min(n, blockSize - bufferPos);
        std::copy_n(&buffer[bufferPos], done, buf);
        bufferPos += done;
    }
    const int tail = (n - done) % blockSize;
    done += readBlocks(buf + done, (n - done) / blockSize);
    // If the whole blocks already fell short, `done + tail` is below `n`, and the tail is not
    // attempted.
    if (tail == 0 || done + tail < n || readBlock(buffer.data()) < blockSize)
        return done;
    std::copy_n(buffer.data(), tail, buf + done);
    bufferPos = tail;
    return n;
}

// Mirrors `read`. A tail counts as written although it is only in the buffer; it goes to the drive
// when a later call fills the block.
int IDEDevice::write(const unsigned char* buf, int n) {
    int done = 0;
    if (bufferPos > 0 && bufferPos < blockSize) {
        done = std::min(n, blockSize - bufferPos);
        std::copy_n(buf, done, &buffer[bufferPos]);
        bufferPos += done;
        if (bufferPos == blockSize && writeBlock(buffer.data()) < blockSize)
            return 0;
    }
    const int tail = (n - done) % blockSize;
    done += writeBlocks(buf + done, (n - done) / blockSize);
    if (tail == 0 || done + tail < n)
        return done;
    std::copy_n(buf + done, tail, buffer.data());
    bufferPos = tail;
    return n;
}

File* IDEDevice::promGetRawFile() { return new IDEDeviceFile(this); }

String& IDEDeviceFile::getDesc(String& s) const {
    s.assignFormat("%y", static_cast<const Object*>(device));
    return s;
}

FileOffset IDEDeviceFile::getSize() const {
    // Widened before multiplying, since 8388608 blocks of 512 bytes already make 2^32, too much
    // for 32 bits.
    return FileOffset{device->getBlockCount()} * device->getBlockSize();
}

unsigned IDEDeviceFile::read(void* buf, unsigned n) {
    // Several files may be open on the drive.
    const unsigned count =
        device->promSeek(position) ? device->promRead(static_cast<unsigned char*>(buf), n) : 0;
    position += count;
    return count;
}

void IDEDeviceFile::seek(FileOffset pos) {
    // The drive is asked first, so a refused seek leaves `position` unchanged.
    if (!device->promSeek(pos))
        throw new IOException(EIO);
    position = pos;
}

// A mask of 0x0ff0 gives shift 4 and width 8. Zero is handled apart because its trailing zero
// count is the full width of the type, and shifting by that much is undefined.
void mask_shift_and_width(int* shift, int* width, unsigned mask) {
    *shift = mask ? std::countr_zero(mask) : 0;
    *width = std::countr_one(mask >> *shift);
}

} // namespace vexmir
