// The debugger's console, on the standard streams of the real program. See guests/debuggee.c.
#include "support/ppc_process.h"

#include <gmock/gmock.h>

namespace vexmir {
namespace {

using testing::AllOf;
using testing::EndsWith;
using testing::HasSubstr;
using testing::MatchesRegex;
using testing::Not;
using testing::StartsWith;

// Each test gets its own program run, already stopped at the prompt. Commands go through type(),
// which relies on a prompt having just been printed and leaves the console at the next one.
class DebuggerConsole : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ppc.waitFor("\n> ")) << ppc.output() << ppc.errors(); }

    /// What is printed between the line and the next prompt.
    std::string type(const std::string& line) {
        // Taken before the line is sent, so that nothing printed earlier can pass for the answer
        // or its closing prompt.
        const std::size_t start = ppc.output().size();
        ppc.send(line + "\n");
        const auto answer = [&] { return ppc.output().substr(start); };
        // A command that prints nothing leaves a bare "> ". Otherwise the prompt has to follow a
        // line break, so that a "> " inside a printed line does not end the wait.
        EXPECT_TRUE(ppc.waitUntil([&] { return answer() == "> " || answer().ends_with("\n> "); })) << line;
        return answer().substr(0, answer().size() - 2);
    }

    ScratchDirectory directory;
    // Declared after the directory, because members are initialised in this order and the process
    // is given the directory.
    PpcProcess ppc{directory, forceBoot(builtFile("debuggee.elf")) + "debugger_exec = \"quit\"\n"};
};

// Expects the escape sequence for bold yellow between label and value, so it matches a register
// that the debugger highlights. An empty value matches any highlighted value of that register.
std::string changed(const std::string& label, const char* value) { return label + ": \033[33;1m" + value; }

TEST_F(DebuggerConsole, StopsOnAnUnknownInstructionThenStepsBreaksAndQuits) {
    // The zero word at 01000014 is what stops the guest, and the prompt already shows the
    // instruction behind it.
    EXPECT_THAT(ppc.output(), AllOf(HasSubstr("info: unknown instruction\n"),
                                    EndsWith("@01000018: 48000015 bl        0x100002c\n> ")));
    EXPECT_EQ(type("watch r3 + 1, 'successor'"), "");

    // Runs the first call of twice as one step: r3 goes from 5 to 10, the watched r3 + 1 is 11,
    // and r1 is not marked since it keeps its value.
    EXPECT_THAT(type("next"), AllOf(HasSubstr(changed("r03", "0000000a")), Not(HasSubstr(changed("r01", ""))),
                                    EndsWith("watch: 'successor' = 11 (0x0000000b)\n"
                                             "@0100001c: 48000011 bl        0x100002c\n")));
    // On the second call, step goes into the function where next went over it.
    EXPECT_THAT(type("step"), EndsWith("@0100002c: 7c631a14 add       r3, r3, r3\n"));
    EXPECT_EQ(type("setreg r3 = 0x100"), "");
    EXPECT_THAT(type("next"), EndsWith("@01000030: 4e800020 blr       \n"));
    EXPECT_THAT(type("next"), EndsWith("@01000020: 7c641b78 mr        r4, r3\n"));

    EXPECT_EQ(type("setreg fr1 = 0.75"), "");
    // pc is 01000020 here, so the breakpoint lands on the endless loop at 01000028.
    EXPECT_EQ(type("break pc + 8"), "Breakpoint 2 at 01000028\n");
    EXPECT_EQ(type("lb"), "Breakpoint 1 at 00000000\nBreakpoint 2 at 01000028\n");
    EXPECT_THAT(type("continue"),
                AllOf(HasSubstr("info: breakpoint 2\n"), HasSubstr(changed("r04", "00000200")),
                      EndsWith("@01000028: 48000000 b         0x1000028\n")));
    // 0.75 + 0.75 is 1.5, in binary 1.1 * 2^0, hence two ones and then zeros.
    EXPECT_THAT(type("floats"), HasSubstr("fr02: +11" + std::string(54, '0') + " * 2^0 = 1.500000\n"));

    // Sent directly, since type() would wait for a prompt that does not come after quit.
    ppc.send("quit\n");
    EXPECT_EQ(ppc.wait(), 0) << ppc.errors();
}

TEST_F(DebuggerConsole, InspectsMemoryAndLeavesTheGuestUndisturbed) {
    // Translation keeps the low 12 bits of an address, so 034 is certain while the page's five
    // digits are left open.
    const std::string physical = "   \\(physical: [0-9a-f]{5}034\\)\n";
    EXPECT_THAT(type("e2p 0x1000034"), MatchesRegex("effective: 01000034, physical: [0-9a-f]{5}034\n"));
    EXPECT_THAT(type("ib 0x1000034"), MatchesRegex("@01000034: 48" + physical));
    EXPECT_THAT(type("ih 0x1000034"), MatchesRegex("@01000034: 4865" + physical));
    EXPECT_THAT(type("iw 0x1000034"), MatchesRegex("@01000034: 48656c6c" + physical));
    EXPECT_THAT(type("id 0x1000034"), MatchesRegex("@01000034: 48656c6c6f207468" + physical));
    EXPECT_THAT(type("is 0x1000034"), MatchesRegex("@01000034: 'Hello there'" + physical));
    EXPECT_THAT(type("im 0x1000034"),
                AllOf(StartsWith("@01000034 48 65 6c 6c 6f "), HasSubstr(" Hello there")));
    // lr still holds the return address of main, so lr - 4 is the call in the start-up code.
    EXPECT_EQ(type("u lr - 4, 1"), "@01000008: 48000009 bl        0x1000010\n");
    EXPECT_EQ(type("iw 0x70000000"), "cant translate effective address 70000000\n");

    // Bit 0x10 of msr turns on data address translation. With it flipped off, the same address is
    // taken as physical and fails with the other message.
    type("setreg msr = msr ^ 0x10");
    EXPECT_EQ(type("iw 0x70000000"), "cant read at physical address 70000000\n");
    EXPECT_EQ(type("id 0x80800020"), "cant read at physical address 80800020\n");
    // The guest still steps normally after the failed reads, so none of them has reached it as an
    // exception.
    EXPECT_THAT(type("step"), EndsWith("@0100002c: 7c631a14 add       r3, r3, r3\n"));
}

TEST_F(DebuggerConsole, SettingPcTakesEffectAfterTheFetchedInstruction) {
    type("step");
    type("setreg pc = 0x1000020");
    // The add at 0100002c still runs and doubles r3 to 10. After it, execution goes on at the
    // address that was set.
    EXPECT_THAT(type("step"), AllOf(HasSubstr(changed("r03", "0000000a")),
                                    EndsWith("@01000020: 7c641b78 mr        r4, r3\n")));
}

TEST_F(DebuggerConsole, KeepsItsPromptThroughErrorsAndQuitsAtTheEndOfInput) {
    EXPECT_EQ(type("q"), "error: parse error at 1\n");
    // An odd number of minus signs leaves -1. The line has 1022 characters before its line break.
    EXPECT_EQ(type(std::string(1021, '-') + "1"), "= -1 (0xffffffff)\n");
    // The end of an overlong line is no command of its own.
    EXPECT_EQ(type(std::string(1023, '#') + "quit"), "error: parse error at 0\n");
    type("watch 1 / 0");
    // The watch is accepted as typed and evaluated at the next stop. The step itself is done all
    // the same, as pc shows below.
    EXPECT_THAT(type("step"), EndsWith("\ndivision by zero\n"));
    EXPECT_EQ(type("pc"), "= 16777260 (0x0100002c)\n");
    EXPECT_EQ(ppc.run(), 0) << ppc.errors();
}

} // namespace
} // namespace vexmir
