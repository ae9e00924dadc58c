#include "display/gif.h"

#include "display/display.h"
#include "foundation/endianess.h"
#include "foundation/exception.h"
#include "foundation/format.h"
#include "foundation/sys_process.h"

#include <algorithm>
#include <optional>

namespace vexmir {
namespace {

constexpr std::uint8_t kExtension = '!', kImageSeparator = ',', kTrailer = ';';
constexpr std::uint8_t kHasColourTable = 0x80, kColourTableSize = 0x07;
constexpr int kScreenDescriptorSize = 7, kScreenFlags = 4;
constexpr int kImageDescriptorSize = 9, kImageFlags = 8;

template <std::size_t N>
std::array<std::uint8_t, N> readBytes(Stream& s) {
    std::array<std::uint8_t, N> bytes;
    s.readx(bytes.data(), N);
    return bytes;
}

std::uint8_t readByte(Stream& s) { return readBytes<1>(s)[0]; }

/// A length byte and that many bytes. An empty block ends a series.
std::vector<std::uint8_t> readSubBlock(Stream& s) {
    std::vector<std::uint8_t> block(readByte(s));
    if (!block.empty())
        s.readx(block.data(), block.size());
    return block;
}

bool readSignature(Stream& s) {
    char signature[6];
    s.readx(signature, sizeof signature);
    const std::string_view text(signature, sizeof signature);
    return text == "GIF87a" || text == "GIF89a";
}

void skipExtension(Stream& s) {
    readByte(s); // its label
    while (!readSubBlock(s).empty()) {
    }
}

/// Takes codes, least significant bit first, from a series of sub-blocks.
class CodeReader {
public:
    explicit CodeReader(Stream& s) : mStream(s) {}

    /// Nothing at the end of the series.
    std::optional<unsigned> read(int size) {
        for (; mBitCount < size; mBitCount += 8) {
            if (mPosition == mBlock.size()) {
                mBlock = readSubBlock(mStream);
                mPosition = 0;
                if (mBlock.empty())
                    return std::nullopt;
            }
            mBits |= mBlock[mPosition++] << mBitCount;
        }
        const unsigned code = mBits & ((1U << size) - 1);
        mBits >>= size;
        mBitCount -= size;
        return code;
    }

private:
    Stream& mStream;
    std::vector<std::uint8_t> mBlock;
    std::size_t mPosition = 0;
    std::uint32_t mBits = 0;
    int mBitCount = 0;
};

/// The string table of GIF's LZW variant. Codes below the clear code stand for themselves.
class StringTable {
public:
    static constexpr int kLargestCodeSize = 12;

    explicit StringTable(int minimumCodeSize) : mMinimumCodeSize(minimumCodeSize) { clear(); }

    unsigned clearCode() const { return 1U << mMinimumCodeSize; }
    unsigned endCode() const { return clearCode() + 1; }
    int codeSize() const { return mCodeSize; }

    void clear() {
        mCodeSize = mMinimumCodeSize + 1;
        mNextFree = endCode() + 1;
        mPrevious = kNoCode;
    }

    /// Sets `text` to the string of `code` and learns one new entry. False if the code means nothing.
    bool decode(unsigned code, std::vector<std::uint8_t>& text) {
        // The encoder is one entry ahead, and the only entry it can have made is this one.
        const bool ahead = code >= mNextFree;
        if (!expand(ahead ? mPrevious : code, text))
            return false;
        const std::uint8_t first = text.front();
        if (ahead)
            text.push_back(first);

        if (mPrevious != kNoCode && mNextFree < kSize)
            mEntries[mNextFree++] = {mPrevious, first};
        if (mNextFree >= 1U << mCodeSize && mCodeSize < kLargestCodeSize)
            ++mCodeSize;
        mPrevious = code;
        return true;
    }

private:
    static constexpr unsigned kSize = 1 << kLargestCodeSize, kNoCode = kSize;

    struct Entry {
        unsigned prefix;
        std::uint8_t last;
    };

    bool expand(unsigned code, std::vector<std::uint8_t>& text) const {
        text.clear();
        for (; code > endCode(); code = mEntries[code].prefix) {
            // Damaged data can name an entry that was never made, or make one its own ancestor.
            if (code >= mNextFree || text.size() == kSize)
                return false;
            text.push_back(mEntries[code].last);
        }
        text.push_back(code);
        std::ranges::reverse(text);
        return true;
    }

    std::array<Entry, kSize> mEntries{};
    int mMinimumCodeSize;
    int mCodeSize = 0;
    unsigned mNextFree = 0;
    unsigned mPrevious = kNoCode;
};

/// Reads up to the end code and keeps the first `limit` pixels. Memory grows with the data, not with
/// the size that the file claims.
bool decodePixels(Stream& s, std::size_t limit, std::vector<std::uint8_t>& pixels) {
    const int minimumCodeSize = readByte(s);
    if (minimumCodeSize < 1 || minimumCodeSize >= StringTable::kLargestCodeSize)
        return false;

    StringTable table(minimumCodeSize);
    CodeReader codes(s);
    std::vector<std::uint8_t> text;
    while (const std::optional<unsigned> code = codes.read(table.codeSize())) {
        if (*code == table.endCode())
            return true;
        if (*code == table.clearCode())
            table.clear();
        else if (table.decode(*code, text))
            pixels.insert(pixels.end(), text.data(),
                          text.data() + std::min(text.size(), limit - pixels.size()));
        else
            return false;
    }
    return false;
}

} // namespace

Gif::Gif(Stream& s) {
    if (!load(s)) {
        String description;
        throw new MsgfException("error loading '%y' (not a gif?)", &s.getDesc(description));
    }
}

bool Gif::load(Stream& s) {
    mPixels.clear();
    if (!readSignature(s))
        return false;

    const auto screen = readBytes<kScreenDescriptorSize>(s);
    mWidth = load_le<std::uint16_t>(&screen[0]);
    mHeight = load_le<std::uint16_t>(&screen[2]);
    readColourTable(s, screen[kScreenFlags]);

    std::uint8_t separator = readByte(s);
    for (; separator == kExtension; separator = readByte(s))
        skipExtension(s);
    const auto image = readBytes<kImageDescriptorSize>(s);
    if (separator != kImageSeparator)
        return false;
    readColourTable(s, image[kImageFlags]);

    return decodePixels(s, std::size_t(mWidth) * mHeight, mPixels) &&
           readBytes<2>(s) == std::array<std::uint8_t, 2>{0, kTrailer};
}

void Gif::readColourTable(Stream& s, std::uint8_t flags) {
    if (!(flags & kHasColourTable))
        return;
    for (Colour& colour : std::span(mColours).first(2U << (flags & kColourTableSize))) {
        const auto [red, green, blue] = readBytes<3>(s);
        colour = opaque(red, green, blue);
    }
}

void Gif::draw(SystemDisplay* d, int x, int y) const {
    const int pixelSize = d->mode().bytesPerPixel;
    if (pixelSize == 1)
        return;
    if (pixelSize != 2 && pixelSize != 4) {
        kz_printf("unknown bytes per pixel in gif\n");
        sys_exit(1);
    }
    for (std::size_t i = 0; i < mPixels.size(); ++i)
        d->putPixelRGB(x + int(i % mWidth), y + int(i / mWidth), mColours[mPixels[i]]);
}

} // namespace vexmir
