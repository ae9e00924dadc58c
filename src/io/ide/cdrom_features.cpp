// What the CD-ROM drive can do, as GET CONFIGURATION tells it.
#include "io/ide/cdrom_device.h"

#include "foundation/endianess.h"
#include "foundation/values.h"

#include <algorithm>
#include <vector>

namespace vexmir {

namespace {

constexpr int kProfileCDROM = 0x0008;

/// Flags beside a feature's version. A profile has only the first.
constexpr unsigned char kCurrent = 0x01, kPersistent = 0x02;

// The size says how many bytes of the data array belong to the descriptor; the rest is padding.
struct FeatureDescription {
    int code;
    int version;
    std::size_t size;
    std::array<unsigned char, 8> data;
};

constexpr FeatureDescription kFeatures[] = {
    {ProfileListFeature, 0, 0, {}},                 // its data is the set of profiles
    {0x0001, 0, 4, {0, 0, 0, 2}},                   // core: the interface is ATAPI
    {0x0002, 1, 4, {}},                             // morphing
    {0x0003, 0, 4, {0x19}},                         // removable medium: can eject and lock
    {0x0010, 0, 8, {0, 0, 0x08, 0x00, 0x00, 0x10}}, // random readable: 2048-byte blocks, 16 a unit
    {0x001e, 2, 4, {}},                             // CD read
    {0x0100, 0, 0, {}},                             // power management
    {0x0105, 1, 4, {}},                             // time-out
};

// A descriptor has a 4-byte head, and its one-byte length field allows at most 255 bytes of data.
constexpr int kHeaderSize = 8, kMaxDescriptorSize = 4 + 255;

// A number that is already in the set is dropped and its new element freed. Otherwise the element
// is released to the set, so nothing here may free it.
void addToSet(AVLTree& set, int number) {
    auto element = std::make_unique<UInt>(number);
    if (set.find(element.get()) == InvObjHandle)
        set.insert(element.release());
}

} // namespace

void CDROMDevice::addStandardFeatures() {
    addProfile(kProfileCDROM);
    currentProfile = kProfileCDROM;
    for (const FeatureDescription& feature : kFeatures)
        addFeature(feature.code);
}

void CDROMDevice::addFeature(int feature) { addToSet(features, feature); }

void CDROMDevice::addProfile(int profile) { addToSet(profiles, profile); }

// Builds the complete reply first and cuts it to the buffer at the end, so the length field gives
// the full size even when the guest asks for less. The standard features make 72 bytes with the
// header, and the field says 68, because it does not count itself.
int CDROMDevice::getConfig(unsigned char* buf, int len, unsigned char rt, int first) const {
    std::vector<unsigned char> reply(kHeaderSize);
    for (const UInt* feature : features.elements<UInt>()) {
        const int code = static_cast<int>(feature->value);
        // For a single feature the code must match; otherwise the given code is the lowest one
        // listed. Requests for current features need no filter, because createFeature marks each
        // feature as current. NoFeature lies above the codes in the table, so it leaves only the
        // header.
        if (rt == OneFeature ? code != first : code < first)
            continue;
        std::array<unsigned char, kMaxDescriptorSize> descriptor{};
        const int size = getFeature(descriptor.data(), descriptor.size(), code);
        reply.insert(reply.end(), descriptor.begin(), descriptor.begin() + size);
    }
    store_be<std::uint32_t>(&reply[0], reply.size() - sizeof(std::uint32_t));
    store_be<std::uint16_t>(&reply[6], currentProfile);
    return put(buf, len, reply);
}

int CDROMDevice::getFeature(unsigned char* buf, int len, int feature) const {
    // A code that was added to the set but is missing from the table yields no bytes, and
    // getConfig then lists nothing for it.
    const auto* known = std::ranges::find(kFeatures, feature, &FeatureDescription::code);
    if (known == std::end(kFeatures))
        return 0;
    if (feature != ProfileListFeature)
        return createFeature(buf, len, feature, known->version, std::span(known->data).first(known->size));

    // The profile list is built from the set at each call, with 4 bytes for each profile and the
    // current one flagged.
    std::vector<unsigned char> list;
    for (const UInt* profile : profiles.elements<UInt>()) {
        std::array<unsigned char, 4> entry{};
        store_be<std::uint16_t>(entry.data(), profile->value);
        entry[2] = static_cast<int>(profile->value) == currentProfile ? kCurrent : 0;
        list.insert(list.end(), entry.begin(), entry.end());
    }
    return createFeature(buf, len, feature, known->version, list);
}

int CDROMDevice::createFeature(unsigned char* buf, int len, int feature, int version,
                               std::span<const unsigned char> data) {
    std::array<unsigned char, 4> header{};
    store_be<std::uint16_t>(header.data(), feature);
    // The version sits above the two flag bits, so version 1 gives 0x07 and version 2 gives 0x0b.
    header[2] = version << 2 | kPersistent | kCurrent;
    // Holds the full data length even if the buffer cuts the data short. One byte has room for 63
    // profiles of 4 bytes.
    header[3] = data.size();
    const int size = put(buf, len, header);
    // The data gets only the room that the header left, which is none if the header itself was
    // cut.
    return size + put(buf + size, len - size, data);
}

int CDROMDevice::put(unsigned char* buf, int len, std::span<const unsigned char> bytes) {
    // A negative length counts as 0, so nothing is written.
    const int size = std::clamp(len, 0, static_cast<int>(bytes.size()));
    std::copy_n(bytes.begin(), size, buf);
    return size;
}

} // namespace vexmir
