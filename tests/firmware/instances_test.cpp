/*
 * Opens the firmware's devices as a client would and checks what their methods leave behind. A
 * test gets a handle from an open call, passes it to read, write or call-method, and then compares
 * the display's bytes, the guest buffer or the words of the argument block. The fixture's
 * constructor has already powered the machine on; a further powerOn replaces the display, so
 * counts of painted bytes start afresh.
 */
#include "firmware/firmware_test.h"

namespace vexmir {
namespace {

using Instances = FirmwareTest;

class Screen : public FirmwareTest {
protected:
    static std::uint32_t rectangle(const char* method, std::uint32_t x, std::uint32_t y, std::uint32_t width,
                                   std::uint32_t height, Argument content) {
        // The arguments go in reverse: height first, x last. The nested open finishes before ask
        // places its own texts, so both calls can use the same slots and block. A text as content
        // is passed by address, a number as it is.
        return ask("call-method", {method, open("screen"), height, width, y, x, std::move(content)});
    }

    std::string pixels(int x, int y, int count) {
        const DisplayCharacteristics& mode = display->mode();
        const auto bytes =
            display->pixels().subspan((y * mode.width + x) * mode.bytesPerPixel, count * mode.bytesPerPixel);
        return {bytes.begin(), bytes.end()};
    }

    // Counts bytes that are not zero, so colours and pictures used with it must not contain a zero
    // byte.
    std::size_t paintedBytes() { return display->pixels().size() - std::ranges::count(display->pixels(), 0); }
};

TEST_F(Screen, RectanglesAreStoredMostSignificantByteFirstAtEveryDepth) {
    struct Case {
        int mode;
        std::string filled, firstRow, secondRow;
    };
    const Case cases[] = {
        {0, "ZZ", "ab", "cd"}, {1, "YZYZ", "abcd", "efgh"}, {2, "WXYZWXYZ", "abcdefgh", "ijklmnop"}};
    for (const Case& c : cases) {
        powerOn("", gGraphicModes[c.mode]);
        // The low bytes of the colour are used: 0x5758595a is "WXYZ", of which one byte per pixel
        // keeps "Z" and two keep "YZ".
        EXPECT_EQ(rectangle("fill-rectangle", 7, 3, 2, 1, 0x5758595a), 0);
        EXPECT_EQ(rectangle("draw-rectangle", 20, 10, 2, 2, "abcdefghijklmnop"), 0);
        EXPECT_EQ(pixels(7, 3, 2), c.filled);
        EXPECT_EQ(pixels(20, 10, 2), c.firstRow);
        EXPECT_EQ(pixels(20, 11, 2), c.secondRow);
        // Two filled and four drawn pixels make six, three times the two pixels in `filled`.
        EXPECT_EQ(paintedBytes(), 3 * c.filled.size());
    }
}

TEST_F(Screen, RectanglesAreClippedToTheScreen) {
    rectangle("fill-rectangle", 640, 0, 1, 1, 'x');
    // Here x + width wraps to 1, which must not paint the pixel at the origin.
    rectangle("fill-rectangle", 0xffffffff, 0xffffffff, 2, 2, 'x');
    EXPECT_EQ(paintedBytes(), 0);

    // Only two columns and two rows are visible, but the source rows stay three bytes long: "abc"
    // and "def" give "ab" and "de".
    rectangle("draw-rectangle", 638, 478, 3, 3, "abcdefghi");
    EXPECT_EQ(pixels(638, 478, 2) + pixels(638, 479, 2), "abde");
    EXPECT_EQ(paintedBytes(), 4);

    // 1 + 0xffffffff wraps to 0, yet everything right of and below (1, 1) is filled, including the
    // four pixels drawn before.
    rectangle("fill-rectangle", 1, 1, 0xffffffff, 0xffffffff, 'x');
    EXPECT_EQ(paintedBytes(), 639 * 479);
    EXPECT_FATAL(rectangle("draw-rectangle", 0, 0, 2, 1, kWindowEnd - 1), "nciht gut");
}

// The 18 lines of 72 characters fit the 80 by 20 console. "%s" must come out literally, and
// "unasked" lies beyond the length passed.
TEST_F(Screen, ALongWriteIsPrintedWhole) {
    std::string text, expected;
    for (int line = 0; line < 18; ++line) {
        const std::string words = std::string(70, static_cast<char>('a' + line)) + "%s";
        text += words + "\r\n";
        expected += words + "\n";
    }
    EXPECT_EQ(ask("write", {open("screen"), text + "unasked", text.size()}), text.size());
    EXPECT_EQ(display->consoleText() + "\n", expected);
}

TEST_F(Instances, TheKeyboardGivesOneKeyPressAtATimeAndNeverWaits) {
    const std::uint32_t keyboard = open("/keyboard");
    // The release and the mouse event come first in the queue and must be skipped without ending
    // the read.
    display->release(0, 'x');
    display->queueEvent(DisplayEvent::of(MouseEvent{}));
    display->type(0, 'a');
    display->type(11, 'b');
    for (const std::string expected : {"a.", "b.", ".."}) {
        EXPECT_EQ(storedBy(2,
                           [&] {
                               EXPECT_EQ(ask("read", {keyboard, kBuffer, 2}), expected != "..");
                           }),
                  expected);
    }
    EXPECT_TRUE(display->events.empty());
}

TEST_F(Instances, MethodsLeaveTheirResultsInFixedWords) {
    constexpr std::uint32_t _ = kUnset;
    struct Case {
        const char *device, *method;
        Words before, after; // from word 2 on
    };
    const Case cases[] = {
        {"screen", "color!", {1, 2, 3, 4, _}, {1, 2, 3, 4, 0}},
        {"screen", "unknown", {_, _, _}, {_, _, _}},
        {"/rtas", "instantiate-rtas", {1, _, _}, {1, 0, 0}},
        {"/rtas", "unknown", {_, _, _}, {_, _, _}},
        {"/mmu", "translate", {0xfffffff1, _, _, _, _, _}, {0xfffffff1, _, 0, 0, 0, kRamSize - 15}},
        {"/mmu", "claim", {0, 1, kUnmapped, _, _}, {0, 1, kUnmapped, 0, kUnmapped}},
        {"/mmu", "unmap", {1, kWindow, _}, {1, kWindow, 0}},
        {"/memory", "claim", {0, 1, 0x100000, _, _}, {0, 1, 0x100000, 0, 0x100000}},
    };
    for (const Case& c : cases) {
        std::vector<Argument> arguments{c.method, open(c.device)};
        arguments.insert(arguments.end(), c.before.begin(), c.before.end());
        call("call-method", arguments, 0);
        // Five words precede these: service, two counts, method and handle. No results are
        // declared, so whatever changes here was stored by the method itself.
        EXPECT_EQ(peekWords(kBlock + 20, c.after.size()), c.after) << c.device << " " << c.method;
    }
    // The memory claim took the physical page, while the mmu claim only returned its address
    // without mapping it.
    EXPECT_FALSE(prom_claim_page(0x100000));
    EXPECT_EQ(physical(kUnmapped), kPromFailure);
    EXPECT_EQ(ask("write", {open("/rtas"), "abc", 3}), 3);
    EXPECT_EQ(ask("write", {open("/mmu"), "abc", 3}), 0);
}

TEST_F(Instances, MapCoversItsRangeAndEndsAtTheTopOfTheAddressSpace) {
    const std::uint32_t mmu = open("/mmu");
    // 0x1001 bytes need two pages, so the second is mapped to its last byte and the third is not.
    EXPECT_EQ(ask("call-method", {"map", mmu, -1, 0x1001, kUnmapped, 0x84000000}), 0);
    EXPECT_EQ(physical(kUnmapped + 0x1fff), 0x84001fff);
    EXPECT_EQ(physical(kUnmapped + 0x2000), kPromFailure);

    // The physical range touches the last page, where an end rounded up to a page would wrap to 0.
    ask("call-method", {"map", mmu, -1, 0xfff, 0x60000000, 0xfffff000});
    EXPECT_EQ(physical(0x60000000), 0xfffff000);
    EXPECT_EQ(physical(0x60001000), kPromFailure);
}

TEST_F(Instances, WhatADeviceCannotDoIsFatal) {
    const std::uint32_t mmu = open("/mmu"), memory = open("/memory"), keyboard = open("/keyboard");
    EXPECT_FATAL(ask("call-method", {"release", mmu}), "mmu: release not impl\n");
    EXPECT_FATAL(ask("call-method", {"translate", mmu, kUnmapped}), "translate failed\n");
    EXPECT_FATAL(ask("call-method", {"release", memory}), "memory: release not impl\n");
    // powerOn has already claimed the page table's pages.
    EXPECT_FATAL(ask("call-method", {"claim", memory, 0, 1, kPageTable}), "memory->claim failed!\n");
    EXPECT_FATAL(ask("call-method", {"key", keyboard}), "keyboard: no method 'key'\n");
    EXPECT_FATAL(ask("read", {mmu, kBuffer, 1}), "mmu: read not implemented\n");
    EXPECT_FATAL(ask("seek", {mmu, 0, 0}), "mmu: seek not implemented\n");
    EXPECT_FATAL(ask("write", {keyboard, kBuffer, 1}), "keyboard: write not implemented\n");
}

} // namespace
} // namespace vexmir
