// The commands that the CD-ROM understands, and their replies. The disc always has one session with
// one data track.
#include "cpu/ppc_cpu.h"
#include "foundation/endianess.h"
#include "foundation/log.h"
#include "io/ide/atapi.h"
#include "io/ide/ide_state.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace vexmir {

using namespace ide;

namespace {

constexpr Log log{"IO/IDE"};

using Reply = std::vector<std::uint8_t>;

// The default type is what lets a call pass a braced list, from which the compiler can't deduce a
// template argument.
template <typename Bytes = std::initializer_list<std::uint8_t>>
void append(Reply& reply, const Bytes& bytes) {
    for (const auto byte : bytes)
        reply.push_back(byte);
}

/// Fills in the first two bytes, which count those that follow them.
Reply withLength(Reply reply) {
    // The reply must already hold its two length bytes and be complete, as later additions would
    // not be counted. A plain TOC of 12 bytes gets 00 0a.
    store_be<std::uint16_t>(reply.data(), reply.size() - 2);
    return reply;
}

bool isOneOf(unsigned value, std::initializer_list<unsigned> candidates) {
    return std::ranges::find(candidates, value) != candidates.end();
}

// SEEK (10), READ (10) and READ CD all keep the address here, with the high byte first.
std::uint32_t blockAddress(const Packet& packet) { return load_be<std::uint32_t>(&packet[2]); }

/// The allocation length, or a read's block count. Six-byte commands keep it in another place.
std::uint32_t lengthField(const Packet& packet) {
    constexpr std::uint8_t kFirstTenByteCommand = 0x20;
    // INQUIRY, opcode 0x12, has its length in byte 4 and so asks for 255 bytes at most. READ (10),
    // opcode 0x28, has a 16-bit count: 01 00 in bytes 7 and 8 means 256 blocks.
    return packet[0] < kFirstTenByteCommand ? packet[4] : load_be<std::uint16_t>(&packet[7]);
}

// For replies whose packet states how much room the guest has. The handlers build the whole reply
// and leave the cutting to atapi_reply.
void send(const Packet& packet, const Reply& reply) { atapi_reply(packet, reply, lengthField(packet)); }

// For TEST UNIT READY the real answer is given earlier, when atapi_execute checks for a medium.
void doNothing(const Packet&) { atapi_succeed(); }

// For opcodes that are known but not served: the guest gets an ordinary error and can carry on,
// whereas an opcode missing from the table ends in log.fatal.
void notImplemented(const Packet& packet) {
    log.warning("ATAPI command 0x%08x not impl.\n", packet[0]);
    atapi_fail(kInvalidField);
}

void requestSense(const Packet& packet) {
    // The additional length counts the bytes behind it. Three of the ten are appended one by one
    // below, so commandSpecific and keySpecific must supply the other seven.
    constexpr std::uint8_t kValidCurrentError = 0xf0, kAdditionalLength = 10;
    const SenseData& sense = gIDEState.drive().senseData;
    Reply reply{kValidCurrentError, 0, sense.key};
    append(reply, sense.information);
    append(reply, {kAdditionalLength});
    append(reply, sense.commandSpecific);
    append(reply, {sense.asc, sense.ascq, sense.replaceableUnit});
    append(reply, sense.keySpecific);
    send(packet, reply);
}

void inquiry(const Packet& packet) {
    constexpr std::uint8_t kCDROM = 0x05, kRemovable = 0x80, kAtapiFormat = 0x32, kAdditionalLength = 0x3a;
    // These fields have fixed widths of 8, 16 and 4 bytes, hence the trailing spaces. A text of
    // another length would shift what follows it.
    constexpr std::string_view kVendor = "DAVOZ   ", kProduct = "DUZIRORI 3000   ", kRevision = "0.1 ";
    Reply reply{kCDROM, kRemovable, 0, kAtapiFormat, kAdditionalLength, 0, 0, 0};
    for (const std::string_view text : {kVendor, kProduct, kRevision})
        append(reply, text);
    send(packet, reply);
}

void preventAllowMediumRemoval(const Packet& packet) {
    // Bit 0 set locks the tray and clear unlocks it. sendCapabilities reports the same state back
    // to the guest.
    atapi_drive().setLock(packet[4] & 1);
    atapi_succeed();
}

void readCapacity(const Packet& packet) {
    std::array<std::uint8_t, 8> reply{};
    // The guest expects the address of the last block, not the number of blocks: a disc of 1000
    // blocks answers 999.
    store_be<std::uint32_t>(&reply[0], atapi_drive().getCapacity() - 1);
    store_be<std::uint32_t>(&reply[4], kCDBlockSize);
    // This packet has no allocation length, so the reply's own size takes its place.
    atapi_reply(packet, reply, reply.size());
}

// Every read carries its own address, so there is no position to keep and the address is merely
// checked.
void seek10(const Packet& packet) {
    if (blockAddress(packet) <= atapi_drive().getCapacity())
        atapi_succeed();
    else
        atapi_fail(kOutOfRange);
}

void readSubChannel(const Packet&) {
    ppc_request_singlestep("IDE_ATAPI_COMMAND_READ_SUBCH\n");
    atapi_fail(kInvalidField);
}

// MODE SENSE

enum PageControl : unsigned { CurrentValues, ChangeableValues, DefaultValues, SavedValues };

// The page code takes up six bits, so AllPages, with all six set, also serves modeSense as the
// mask for it.
enum ModePage : std::uint8_t {
    ErrorRecoveryPage = 0x01,
    CDParametersPage = 0x0d,
    AudioControlPage = 0x0e,
    PowerConditionPage = 0x1a,
    CapabilitiesPage = 0x2a,
    VendorPage = 0x31,
    AllPages = 0x3f,
};

/// Both forms of the command get the header of the ten-byte one.
void sendModePage(const Packet& packet, std::size_t pageSize, const Reply& pageStart) {
    constexpr std::size_t kHeaderSize = 8;
    // The reply starts out as zeros, so pageStart may stop at the page's last byte that isn't
    // zero. It must not be longer than pageSize, or the copy would run past the end. The 8-byte
    // vendor page makes a reply of 16 bytes whose length field says 14.
    Reply reply(kHeaderSize + pageSize);
    std::ranges::copy(pageStart, reply.begin() + kHeaderSize);
    send(packet, withLength(reply));
}

void sendCapabilities(const Packet& packet) {
    constexpr std::uint8_t kTrayWithEjectAndLock = 0x29, kLockedNow = 0x02;
    // A locked tray turns 0x29 into 0x2b.
    const std::uint8_t mechanism = kTrayWithEjectAndLock | (atapi_drive().isLocked() ? kLockedNow : 0);
    sendModePage(packet, 28,
                 {
                     CapabilitiesPage, 0x1c,      // page code and length
                     0x03, 0x00,                  // reads CD-R and CD-RW, writes nothing
                     0x00, 0x60, mechanism, 0x00, // audio and mechanism
                     0x02, 0xc2,                  // top speed: 706 kB/s
                     0x00, 0x02,                  // volume levels
                     0x02, 0x00,                  // buffer: 512 KiB
                     0x02, 0xc2,                  // current speed
                 });
}

void senseCurrentValues(const Packet& packet, unsigned page) {
    switch (page) {
    case PowerConditionPage: return sendModePage(packet, 12, {PowerConditionPage, 0x0a});
    case CapabilitiesPage: return sendCapabilities(packet);
    case VendorPage: return sendModePage(packet, 8, {VendorPage, 0x06, '.', 'A', 'p', 'p'});
    // These pages are refused with a sense code, which a driver can handle; a page that has no
    // case here ends in log.fatal.
    case CDParametersPage:
    case AudioControlPage:
    case AllPages: return atapi_fail(kInvalidField);
    case ErrorRecoveryPage: log.fatal("MODE SENSE error recovery\n");
    default: log.fatal("query MODE SENSE not impl. for 0x%08x\n", page);
    }
}

void modeSense(const Packet& packet) {
    // The top two bits choose the kind of values and the other six the page: 0x2a asks for the
    // current capabilities, 0xea for the saved ones.
    const unsigned control = packet[2] >> 6, page = packet[2] & AllPages;
    if (control == CurrentValues)
        return senseCurrentValues(packet, page);
    if (control == SavedValues)
        return atapi_fail(kSavingUnsupported);
    // The power condition and vendor pages are not listed, so a request for their changeable or
    // default values is refused like one for an unknown page.
    if (isOneOf(page, {ErrorRecoveryPage, CDParametersPage, AudioControlPage, CapabilitiesPage, AllPages}))
        log.fatal("%s MODE SENSE not impl. for 0x%08x\n", control == ChangeableValues ? "change" : "default",
                  page);
    atapi_fail(kInvalidField);
}

// READ TOC

enum TocFormat : unsigned { PlainToc = 0, SessionInformation = 1, FullToc = 2 };

constexpr std::uint8_t kOnlySession = 1, kOnlyTrack = 1;
constexpr std::uint8_t kDataTrack = 0x16; // ADR 1, control 6

MSF timeOf(std::uint32_t block) {
    MSF time{};
    CDROMDevice::MSFfromLBA(time, block);
    return time;
}

Reply plainToc(bool asTime) {
    // The track starts at block 0, so as a block address the start is all zeros, and only the time
    // form needs a conversion.
    const MSF start = asTime ? timeOf(0) : MSF{};
    Reply reply{0, 0, kOnlyTrack, kOnlyTrack};
    append(reply, {0, kDataTrack, kOnlyTrack, 0, 0, start.minute, start.second, start.frame});
    return withLength(reply);
}

Reply fullToc() {
    constexpr std::uint8_t kFirstTrack = 0xa0, kLastTrack = 0xa1, kLeadOut = 0xa2;
    Reply reply{0, 0, kOnlySession, kOnlySession};
    // Each point takes 11 bytes. Four of them behind the 4-byte header make 48 bytes, and the
    // length field says 46.
    const auto addPoint = [&](std::uint8_t point, MSF value) {
        append(reply,
               {kOnlySession, kDataTrack, 0, point, 0, 0, 0, 0, value.minute, value.second, value.frame});
    };
    // The first two points carry a track number in the minute field instead of a time.
    addPoint(kFirstTrack, {kOnlyTrack, 0, 0});
    addPoint(kLastTrack, {kOnlyTrack, 0, 0});
    // The lead-out begins right behind the data, at the block whose number equals the capacity.
    addPoint(kLeadOut, timeOf(atapi_drive().getCapacity()));
    addPoint(kOnlyTrack, timeOf(0));
    return withLength(reply);
}

void readToc(const Packet& packet) {
    constexpr std::uint8_t kAsTime = 0x02, kFormatBits = 0x0f;
    // Older drivers put the format into the control byte.
    const unsigned format = packet[2] & kFormatBits ? packet[2] & kFormatBits : packet[9] >> 6;
    // If the low bits of byte 2 are clear, a control byte of 0x80 gives format 2, the full TOC.
    // Byte 2 can ask for formats up to 15, but none above 2 is served.
    if (format > FullToc)
        log.fatal("read toc: format %d not supported.\n", format);
    // Session information shares the plain reply: with one session of one track, the first and
    // last numbers are 1 in both, and the track described is the same. The full TOC ignores the
    // time bit and gives times in any case.
    send(packet, format == FullToc ? fullToc() : plainToc(packet[1] & kAsTime));
}

// GET CONFIGURATION

void getConfiguration(const Packet& packet) {
    const unsigned request = packet[1] & 0x03, feature = load_be<std::uint16_t>(&packet[2]);
    if (request != AllFeatures && request != OneFeature)
        log.fatal("moepmoep\n");

    // The whole list ignores the starting feature, and only the profile list can be had singly.
    const bool headerOnly = request == OneFeature && feature != ProfileListFeature;
    // Drivers ask after these as a matter of course: the features of writers, audio play and DVD keys.
    if (headerOnly && !isOneOf(feature, {0x21, 0x2d, 0x2e, 0x103, 0x106}))
        log.warning("moep\n");

    Reply reply(kCDBlockSize);
    // getConfig writes into the buffer and returns the length used, to which the reply is then
    // cut. It has to be given the buffer's size as its limit.
    reply.resize(atapi_drive().getConfig(reply.data(), kCDBlockSize, request,
                                         headerOnly ? NoFeature : ProfileListFeature));
    send(packet, reply);
}

// READ (10) and READ CD

/// Fails the command unless all the blocks are on the disc.
bool checkRange(const Packet& packet, std::uint32_t count) {
    // Added in 64 bits, as a 32-bit sum could wrap: address 0xffffffff with a count of 1 would
    // become 0 and pass.
    const bool inside = std::uint64_t{blockAddress(packet)} + count <= atapi_drive().getCapacity();
    if (!inside)
        atapi_fail(kOutOfRange);
    return inside;
}

void sendBlocks(const Packet& packet, std::uint32_t count, std::uint8_t parts, std::uint32_t blockSize) {
    // Has to be set before the call, since atapi_send_blocks makes up the blocks from the parts
    // named here.
    gIDEState.readMode = parts;
    atapi_send_blocks(packet, blockAddress(packet), count, blockSize);
}

void read10(const Packet& packet) {
    const std::uint32_t count = lengthField(packet);
    // A count of 0 is no error and means no blocks. It succeeds before the range check, whatever
    // the address.
    if (count == 0)
        atapi_succeed();
    else if (checkRange(packet, count))
        sendBlocks(packet, count, SectorPart::UserData, kCDBlockSize);
}

// These options change how the blocks are chosen or what is sent with them. Ignoring one would
// give the guest data in a form it did not ask for, so each ends in log.fatal.
void checkReadCdOptions(const Packet& packet) {
    constexpr std::uint8_t kSectorType = 0x1c, kRelativeAddress = 0x01, kSubChannel = 0x03,
                           kErrorFields = 0x07;
    if (packet[1] & kSectorType)
        log.fatal("sec_type not supported\n");
    if (packet[1] & kRelativeAddress)
        log.fatal("rel not supported\n");
    if (packet[10] & kSubChannel)
        log.fatal("sub-channel not supported\n");
    if (packet[9] & kErrorFields)
        log.fatal("c2 not supported\n");
}

void readCd(const Packet& packet) {
    using namespace SectorPart;
    constexpr std::uint8_t kRawSector = Sync | Header | UserData | ErrorCorrection;

    // The count has 24 bits, with the highest byte in byte 6: 01 00 10 means 65552 blocks.
    const std::uint32_t count = packet[6] << 16 | lengthField(packet);
    if (count == 0)
        return atapi_succeed();
    checkReadCdOptions(packet);
    if (!checkRange(packet, count))
        return;
    switch (packet[9]) {
    case UserData: return sendBlocks(packet, count, UserData, kCDBlockSize);
    // The subheader belongs to the selection but is left out of the parts passed on. What remains
    // is the layout of a mode 1 sector, which has none: sync, header, user data and error
    // correction.
    case kRawSector | SubHeader: return sendBlocks(packet, count, kRawSector, kCDRawSectorSize);
    // With no part selected there is nothing to send, but the range has been checked all the same.
    case 0: return sendBlocks(packet, count, 0, 0);
    default: log.fatal("unknown main channel selection in READ_CD\n");
    }
}

// With Needed, the command fails as not ready before its handler runs, so such a handler can use
// the capacity without asking for a disc itself. REQUEST SENSE must be Optional, because the guest
// uses it to learn why another command failed.
enum class Medium { Optional, Needed };

struct Command {
    std::uint8_t opcode;
    Medium medium;
    // Has to answer the packet on every path, by succeeding, failing, replying or sending blocks,
    // as atapi_execute adds no answer of its own.
    void (*run)(const Packet&);
};

// The search goes by opcode and takes the first match, so the order is free as long as no opcode
// appears twice. Both forms of MODE SENSE share a handler, since lengthField tells them apart.
constexpr Command kCommands[] = {
    {AtapiCommand::TestUnitReady, Medium::Needed, doNothing},
    {AtapiCommand::RequestSense, Medium::Optional, requestSense},
    {AtapiCommand::Inquiry, Medium::Optional, inquiry},
    {AtapiCommand::ModeSense6, Medium::Optional, modeSense},
    {AtapiCommand::StartStopUnit, Medium::Optional, doNothing},
    {AtapiCommand::PreventAllowMediumRemoval, Medium::Needed, preventAllowMediumRemoval},
    {AtapiCommand::ReadCapacity, Medium::Needed, readCapacity},
    {AtapiCommand::Read10, Medium::Needed, read10},
    {AtapiCommand::Seek10, Medium::Needed, seek10},
    {AtapiCommand::ReadSubChannel, Medium::Optional, readSubChannel},
    {AtapiCommand::ReadToc, Medium::Needed, readToc},
    {AtapiCommand::ReadHeader, Medium::Optional, notImplemented},
    {AtapiCommand::PlayAudio10, Medium::Optional, notImplemented},
    {AtapiCommand::GetConfiguration, Medium::Optional, getConfiguration},
    {AtapiCommand::PlayAudioMsf, Medium::Optional, notImplemented},
    {AtapiCommand::PauseResume, Medium::Optional, notImplemented},
    {AtapiCommand::StopPlayScan, Medium::Optional, notImplemented},
    {AtapiCommand::ReadDiscInformation, Medium::Optional, notImplemented},
    {AtapiCommand::ModeSelect10, Medium::Optional, notImplemented},
    {AtapiCommand::ModeSense10, Medium::Optional, modeSense},
    {AtapiCommand::SetCdSpeed, Medium::Optional, doNothing},
    {AtapiCommand::ReadCd, Medium::Needed, readCd},
};

} // namespace

// Looks up the first packet byte in kCommands, checks for a medium where the entry needs one, and
// leaves the answer to the handler.
void atapi_execute(const Packet& packet) {
    const Command* command = std::ranges::find(kCommands, packet[0], &Command::opcode);
    if (command == std::end(kCommands)) {
        log.warning("unknown ATAPI command 0x%08x\n", packet[0]);
        // This must not return: command points past the end of the table here and is used right
        // below.
        log.fatal("deshalb.\n");
    }
    if (command->medium == Medium::Needed && !atapi_drive().isReady())
        atapi_fail(kNotReady);
    else
        command->run(packet);
}

} // namespace vexmir
