/*
 * Checks which wording the PowerPC disassembler chooses, how its decoding interface treats short
 * input, how numbers are formatted, and which encoding the assembler prefers. Decoding yields an
 * instruction handle that is then asked for validity, size and text. The assembler collects
 * candidate encodings, each completed by pushcode(), and hands back the shortest one it still
 * holds.
 */
#include "debugger/disassembler/assembler.h"
#include "debugger/disassembler/ppc_disassembler.h"
#include "foundation/endianess.h"

#include <gtest/gtest.h>

namespace vexmir {
namespace {

// reassembly_test.cpp shows that the text means the word. This shows which spelling is chosen.
TEST(Disassembler, PrefersTheSimplestMnemonic) {
    const std::pair<std::uint32_t, const char*> cases[] = {
        {0x60000000, "nop       "},
        {0x60210000, "ori       r1, r1, 0"},
        {0x7c832378, "mr        r3, r4"},
        {0x7c832b78, "or        r3, r4, r5"},
        {0x38600005, "li        r3, 5"},
        {0x3863fffb, "addi      r3, r3, -5"},
        {0x3c608000, "lis       r3, -32768"},
        {0x7c641c51, "subfo.    r3, r4, r3"},
        {0x9421fff0, "stwu      r1, -16(r1)"},
        {0x7c041800, "cmpw      cr0, r4, r3"},
        {0x2b83ffff, "cmplwi    cr7, r3, 65535"},
        {0x5483043e, "clrlwi    r3, r4, 16"},
        {0x5483103a, "rlwinm    r3, r4, 2, 0, 29"},
        {0x7c6404aa, "lswi      r3, r4, 32"},
        {0x4c421182, "crclr     eq"},
        {0x4c000182, "crclr     lt"},
        {0x4fe32182, "crxor     4*cr7+so, so, 4*cr1"},
        {0x4c221042, "crnot     gt, eq"},
        {0x0ca30000, "twlgei    r3, 0"},
        {0x7fe00008, "trap      "},
        {0x4e800020, "blr       "},
        {0x4d820020, "beqlr     cr0"},
        {0x4da20020, "beqlr+    cr0"},
        {0x41820008, "beq       cr0, 0x1008"},
        {0x41a20008, "beq+      cr0, 0x1008"},
        {0x41a2fff8, "beq-      cr0, 0xff8"},
        {0x42000008, "bdnz      0x1008"},
        {0x42800008, "bc        20, lt, 0x1008"},
        {0x4bffeff0, "b         0xfffffff0"},
        {0x4bffff03, "bla       0xffffff00"},
        {0x7c6c42e6, "mftb      r3, 0"},
        {0x7c6d42e6, "mftbu     r3"},
        {0x7c7a83a6, "mtdbatu   1, r3"},
        {0x7c70faa6, "mfspr     r3, 1008"},
        {0xfc000040, "fcmpo     cr0, f0, f0"},
        {0x00000000, "dd        0x00000000"},
        {0x42a00008, "dd        0x42a00008"}, // "branch always" with a hint
        {0x7c6418d0, "dd        0x7c6418d0"}, // neg with a reserved field set
    };
    // Relative branches count from 0x1000: 0x41820008 has displacement 8 and shows 0x1008, while
    // 0x4bffeff0 has -0x1010 and wraps to 0xfffffff0. The same hint bit reads as + on a forward
    // branch and as - on a backward one, as in 0x41a20008 and 0x41a2fff8.
    for (const auto& [word, text] : cases)
        EXPECT_EQ(disassemble(word, 0x1000), text);
}

TEST(Disassembler, HighlightsForOneCallAndDescribesShortInput) {
    // The bytes are in little-endian order and form 0x80610008.
    const unsigned char code[] = {0x08, 0x00, 0x61, 0x80};
    PPCDisassembler disassembler;
    // The duplicate has to outlive the next decode() call, and the caller releases it with free().
    void* copy = disassembler.duplicateInsn(disassembler.decode(code, 4, {}));

    void* half = disassembler.decode(code, 2, {});
    EXPECT_FALSE(disassembler.validInsn(half));
    EXPECT_EQ(disassembler.getSize(half), 2);
    EXPECT_STREQ(disassembler.str(half, 0), "dw         ?");

    // -1 sets every option bit, so the text carries colour marks; the call with 0 after it must
    // not inherit them.
    EXPECT_STREQ(disassembler.str(copy, -1), R"(lwz       \@dr3\@c, \@n8\@c(\@dr1\@c))");
    EXPECT_STREQ(disassembler.str(copy, 0), "lwz       r3, 8(r1)");
    std::free(copy);
}

TEST(Disassembler, WritesNumbersInTheChosenStyle) {
    // The buffer starts uninitialized, so the comparison relies on hexd() ending the string. Each
    // call continues at the cursor. Without padding, 0xab still becomes 0abh, as the added zero
    // keeps the number from starting with a letter.
    char text[64];
    char* cursor = text;
    Disassembler::hexd(&cursor, 4, HexSuffix, 9);
    Disassembler::hexd(&cursor, 4, HexPrefix | HexUpperCase, 0xab);
    Disassembler::hexd(&cursor, 4, HexNoPadding | HexSuffix, 0xab);
    Disassembler::hexd(&cursor, 3, HexDecimal, 42);
    EXPECT_STREQ(text, "9#00AB0abh042");
}

TEST(Assembler, PicksTheFirstOfTheShortestEncodings) {
    Assembler assembler(true);
    // The first encoding needs no newcode(), but the later ones do. The two-byte codes tie and
    // must come out in the order they were pushed, ahead of the four-byte one.
    assembler.emitdword(0x01020304);
    assembler.pushcode();
    for (const std::uint16_t half : {0x0506, 0x0708}) {
        assembler.newcode();
        assembler.emitword(half);
        assembler.pushcode();
    }
    for (const std::uint16_t start : {0x0506, 0x0708, 0x0102}) {
        ASSERT_NE(assembler.shortest(), nullptr);
        EXPECT_EQ(load_be<std::uint16_t>(assembler.shortest()->data.data()), start);
        assembler.deletecode(assembler.shortest());
    }
    EXPECT_EQ(assembler.shortest(), nullptr);
}

} // namespace
} // namespace vexmir
