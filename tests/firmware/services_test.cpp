/*
 * Calls the client interface's services by name and pins down their results, odd ones included:
 * how a block of words is read and answered, how nodes, properties and paths are looked up, how
 * handles are numbered, and what interpret does for texts it knows by length. Calls go through the
 * argument block in the straddling window, so results are compared both as words and as bytes left
 * in the buffer. Expected node numbers are those of a freshly started machine, and setprop or
 * interpret changes that tree for the rest of the test.
 */
#include "firmware/firmware_test.h"
#include "firmware/tree/device_tree.h"

namespace vexmir {
namespace {

using Entry = FirmwareTest;
using Services = FirmwareTest;
using Interpret = FirmwareTest;

// Node numbers in the tree as built at power on; kUnknown belongs to no node. Adding a node before
// one of these would shift the numbers expected here and below.
constexpr std::uint32_t kRoot = 1, kChosen = 3, kPci = 13, kUnknown = 999;

TEST_F(Entry, ReturnsLikeASubroutineAndStoresOnlyTheDeclaredWords) {
    gCPU.lr = 0x1234;
    // Two result words are declared but the service has one result, so the second keeps its
    // preset.
    EXPECT_EQ(call("milliseconds", {}, 2), (Words{0, kUnset}));
    EXPECT_EQ(gCPU.gpr[3], 0);
    EXPECT_EQ(gCPU.next_pc, 0x1234);

    // With one argument, the result would go to word 4, at kBlock + 16. `call` presets only
    // declared results, so this word is set by hand.
    pokeWords(kBlock + 16, {kUnset});
    call("peer", {0}, 0);
    EXPECT_EQ(peekWords(kBlock + 16, 1), Words{kUnset});
}

TEST_F(Entry, AMalformedCallIsFatal) {
    const auto enterAt = [](std::uint32_t block, const Words& words) {
        pokeWords(block, words);
        enter(block);
    };
    const std::uint32_t peer = place(0, "peer");
    // Two of the three leading words fit before the window ends, and the message names the range
    // that was asked for.
    EXPECT_FATAL(enter(kWindowEnd - 8), "can't read memory at 4003fff8-40040000\n");
    // The three leading words fit, but the argument lies in the unmapped page.
    EXPECT_FATAL(enterAt(kWindowEnd - 12, {peer, 1, 1}), "can't read memory at 40040000\n");
    // The argument fits too, and only the result word is out of reach.
    EXPECT_FATAL(enterAt(kWindowEnd - 16, {peer, 1, 1, 0}), "can't write memory at 40040000\n");
    EXPECT_FATAL(enterAt(kBlock, {kUnmapped, 0, 0}), "nciht gut");
    EXPECT_FATAL(enterAt(kBlock, {peer, 1, 10}), "too many words");
    // 2 + 0xffffffff wraps to 1, so the sum alone would look acceptable.
    EXPECT_FATAL(enterAt(kBlock, {peer, 2, 0xffffffff}), "too many words");
    // Names are case-sensitive. `call` puts its text into slot 0, where "peer" was, so the cases
    // that use `peer` have to come before.
    EXPECT_FATAL(call("Peer", {0}, 1), "unknown service 'Peer'\n");
}

TEST_F(Services, UnsupportedOnesAreFatal) {
    const std::pair<const char*, std::string> cases[] = {
        {"start-cpu", "start_cpu"},
        {"release", "release"},
        {"boot", "boot"},
        {"enter", "enter"},
        {"exit", "exit"},
        {"chain", "chain"},
        {"set-callback", "callback"},
        {"set-symbol-lookup", "symbol-lookup"},
    };
    // The message is matched as a pattern, hence the escaped parentheses.
    for (const auto& [service, message] : cases)
        EXPECT_FATAL(call(service, {}, 0), "<Error> " + message + "\\(\\)\n");
    // The client's text must be printed as it is and never be used as a format.
    EXPECT_FATAL(call("test", {"%s%n"}, 1), "test\\('%s%n'\\)");
}

TEST_F(Services, EachHasItsOwnAnswerForWhatDoesNotExist) {
    struct Case {
        const char* service;
        std::vector<Argument> arguments;
        std::uint32_t result;
    };
    // kUnset as the result means that the service stores no result word at all. The answers differ
    // even between related services: a missing path opens as kPromFailure, the root as 0.
    const Case cases[] = {
        {"peer", {kRoot}, 0},
        {"peer", {kUnknown}, kPromFailure},
        {"child", {kUnknown}, 0},
        {"parent", {kRoot}, 0},
        {"parent", {kUnknown}, 0},
        {"instance-to-package", {kUnknown}, kPromFailure},
        {"getproplen", {kUnknown, "name"}, kPromFailure},
        {"getprop", {kRoot, "absent", kBuffer, 4}, kPromFailure},
        {"setprop", {kUnknown, "new", kBuffer, 4}, 0},
        {"instance-to-path", {kUnknown, kBuffer, 4}, 0},
        {"package-to-path", {kUnknown, kBuffer, 4}, 0},
        {"call-method", {"claim", kUnknown}, kUnset},
        {"open", {"/absent"}, kPromFailure},
        {"open", {"/"}, 0},
        {"close", {kUnknown}, kUnset},
        {"read", {kUnknown, kBuffer, 4}, 0},
        {"write", {kUnknown, kBuffer, 4}, 0},
        {"seek", {kUnknown, 0, 0}, 0},
    };
    // The dots show that a failed call leaves the buffer alone, also where an address and a length
    // were passed.
    for (const Case& c : cases)
        EXPECT_EQ(storedBy(4, [&] { EXPECT_EQ(ask(c.service, c.arguments), c.result) << c.service; }),
                  "....");
}

TEST_F(Services, AShortBufferIsNeverOverrun) {
    struct Case {
        const char* service;
        std::vector<Argument> arguments;
        std::uint32_t result;
        std::string stored;
    };
    // The result depends on the kind of value. A text reports its full length with the NUL, 4 for
    // "pci", and is cut so that a NUL still fits; raw bytes report what was copied; a number
    // reports 4 even if only 3 bytes fit. canon leaves the NUL out of its count, and the path
    // services count it for /mmu, giving 5, but not for the root.
    const Case cases[] = {
        {"getprop", {kPci, "name", kBuffer, 4}, 4, "pci\0.."s},
        {"getprop", {kPci, "name", kBuffer, 3}, 4, "pc\0..."s},
        {"getprop", {kPci, "name", kBuffer, 0}, 4, "......"},
        {"getprop", {kPci, "reg", kBuffer, 5}, 5, "\x80\0\0\0\x7f."s},
        {"getprop", {kPci, "bus-master-capable", kBuffer, 6}, 4, "\0\1\x20\0.."s},
        {"getprop", {kPci, "bus-master-capable", kBuffer, 3}, 4, "\0\1\x20..."s},
        {"getprop", {kChosen, "mmu", kBuffer, 0}, 4, "......"},
        {"canon", {"hd:3", kBuffer, 6}, 4, "hd:3\0."s},
        {"canon", {"hd:3", kBuffer, 3}, 2, "hd\0..."s},
        {"package-to-path", {kRoot, kBuffer, 6}, 1, "/\0...."s},
        {"package-to-path", {kRoot, kBuffer, 1}, 1, "\0....."s},
        {"package-to-path", {kPci, kBuffer, 5}, 14, "/pci\0."s},
        {"package-to-path", {kPci, kBuffer, 0}, 14, "......"},
        {"instance-to-path", {open("/mmu"), kBuffer, 6}, 5, "/mmu\0."s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        // The buffer starts two bytes before a page boundary, so longer values are stored in two
        // pieces.
        EXPECT_EQ(storedBy(6, [&] { EXPECT_EQ(ask(c.service, c.arguments), c.result); }), c.stored);
    }
    // The number's last two bytes would land in the unmapped page behind the window.
    EXPECT_FATAL(ask("getprop", {kPci, "#size-cells", kWindowEnd - 2, 4}), "nciht gut");
}

TEST_F(Services, NextpropTellsTheEndFromAnUnknownName) {
    const auto next = [](std::uint32_t node, const std::string& previous) {
        // The cast turns 0xffffffff into -1. The flag is 1 for a name found, 0 at the end or for
        // an unknown node, and -1 for an unknown name.
        const auto flag = static_cast<int>(ask("nextprop", {node, previous, kBuffer}));
        // c_str() cuts the text at its NUL. An empty rest shows that the name from an earlier call
        // was overwritten by an empty one.
        return std::to_string(flag) + " " + peek(kBuffer, 40).c_str();
    };
    EXPECT_EQ(next(kRoot, ""), "1 #address-cells");
    EXPECT_EQ(next(kRoot, "absent"), "-1 ");
    EXPECT_EQ(next(kRoot, "system-id"), "0 ");
    EXPECT_EQ(next(kUnknown, "name"), "0 ");

    // Names sort as unsigned bytes, and are cut to the standard's 31 characters.
    ask("setprop", {kRoot, std::string(40, '\xe9'), 0, 0});
    // As a signed char '\xe9' would be negative and sort first, and nothing would follow
    // "system-id".
    EXPECT_EQ(next(kRoot, "system-id"), "1 " + std::string(31, '\xe9'));
}

TEST_F(Services, WhatSetpropDoesDependsOnTheKindOfProperty) {
    struct Case {
        const char* name;
        Argument value;
        std::uint32_t length, result;
        std::string afterwards;
    };
    // The order matters, as the second "new" must replace all eight bytes of the first. A null
    // address stores a single NUL yet reports the length passed. "model" is kept as a text: it
    // ends at the first NUL, or gets one, so "ab\0cd" leaves three bytes. "#size-cells" refuses
    // the change and keeps its 1.
    const Case cases[] = {
        {"new", "ab\0cdefg"s, 8, 8, "ab\0cdefg"s},
        {"new", "xyz", 2, 2, "xy"},
        {"empty", 0, 7, 7, "\0"s},
        {"model", "abcdef", 4, 4, "abcd\0"s},
        {"model", "ab\0cd"s, 5, 5, "ab\0"s},
        {"#size-cells", "abcd", 4, kPromFailure, "\0\0\0\1"s},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ask("setprop", {kRoot, c.name, c.value, c.length}), c.result) << c.name;
        EXPECT_EQ(property("/", c.name), c.afterwards);
        EXPECT_EQ(ask("getproplen", {kRoot, c.name}), c.afterwards.size()) << c.name;
    }
    // Unlike the new property "empty", an existing text can't be set from a null address.
    EXPECT_FATAL(ask("setprop", {kRoot, "model", 0, 0}), "setprop null bla");
}

TEST_F(Services, AClientCannotFillTheHostsMemoryWithProperties) {
    // Each value is a third of RAM. Replacing "a" or "b" must give the old value's space back, or
    // the five calls in the loop would already need more than all of RAM.
    const std::uint32_t size = kRamSize / 3, value = ask("claim", {0x1000000, size, 0});
    for (const char* name : {"a", "a", "a", "b", "b"})
        EXPECT_EQ(ask("setprop", {kRoot, name, value, size}), size);
    // "a", "b" and "c" together would take kRamSize - 1 bytes, and that is refused.
    EXPECT_FATAL(ask("setprop", {kRoot, "c", value, size}), "out of memory!");
}

TEST_F(Services, FinddeviceFollowsShortNamesAndAliasesAndIgnoresUnits) {
    // Only "/mmu" is stored, without a NUL, so the lookup has to stop at the property's length.
    ask("setprop", {find("/aliases"), "unterminated", "/mmuXXX", 4});
    ask("setprop", {find("/aliases"), "blank", 0, 0});
    // Units and arguments after '@' and ':' don't matter, but names must match exactly. Without a
    // leading slash the first part has to be a short name or an alias: "pci" is one, "chosen" is
    // not.
    const std::pair<const char*, std::uint32_t> cases[] = {
        {"/", kRoot},
        {"/pci@f0000000", kPci},
        {"/pci/", kPci},
        {"/pci@80000000:x/pci-bridge@d", 18},
        {"/pci/pci-bridge/macio/interrupt-controller", 17},
        {"pci", kPci},
        {"pci@1:x", kPci},
        {"bridge/macio", 19},
        {"unterminated", 10},
        {"blank", kRoot},
        {"", kPromFailure},
        {"//pci", kPromFailure},
        {"/PCI", kPromFailure},
        {"/pci/pci-bridge/mac-io@5", kPromFailure},
        {"chosen", kPromFailure},
        {"pci/absent", kPromFailure},
    };
    for (const auto& [path, phandle] : cases)
        EXPECT_EQ(find(path), phandle) << path;
}

TEST_F(Services, IHandlesCountOpensAndStayUniqueWhenTheCountWraps) {
    const std::uint32_t first = find("/rtas") << 16;
    // Braces evaluate their elements from left to right, so the opens are numbered in this order.
    // A handle is the node number shifted left by 16 plus the count.
    EXPECT_EQ((Words{open("/rtas"), open("/rtas"), open("/rtas")}), (Words{first, first + 1, first + 2}));
    call("close", {first + 1}, 0);
    EXPECT_EQ(ask("instance-to-package", {first + 1}), kPromFailure);
    EXPECT_EQ(ask("instance-to-package", {first + 2}), first >> 16);

    // Opening on the host's node object skips the client call but uses the same counter.
    PromNode* rtas = findDevice("/rtas");
    for (std::uint32_t count = 3; count <= 0xffff; ++count)
        ASSERT_EQ(rtas->open(""), first + count);
    // The count has wrapped. 0 is still open, so the closed 1 is the first number free again;
    // after that all 65536 are taken.
    EXPECT_EQ(open("/rtas"), first + 1);
    EXPECT_EQ(logOf([] { EXPECT_EQ(open("/rtas"), 0); }),
              "[IO/PROM] <Warning> rtas: can't create instance\n");
}

// Only the length matters to interpret here, so the text is filler.
std::string forth(std::size_t length) { return std::string(length, 'x'); }

TEST_F(Interpret, AnswersByTheLengthOfTheText) {
    constexpr std::uint32_t _ = kUnset;
    const std::pair<std::vector<int>, Words> cases[] = {
        {{6}, {_, _, _, _, _}},
        {{11, 21, 36, 47, 116, 152, 10722}, {0, 0, _, _, _}},
        {{39, 81, 89}, {_, 0, _, _, _}},
        {{593, 648}, {_, _, _, 0, 0x84000000}},
        {{1644}, {0, 0xdeadbee2, _, _, _}},
        {{1972}, {0, 0, 0xdeadbee2, _, _}},
    };
    // Five results are declared so that the words a length leaves unset show up too. The longest
    // text, 10722 bytes, still fits a slot.
    for (const auto& [lengths, results] : cases) {
        for (const int length : lengths)
            EXPECT_EQ(call("interpret", {forth(length)}, 5), results) << length;
    }
    EXPECT_FATAL(call("interpret", {forth(12)}, 1), "unknown interpret size 12 \n");
}

TEST_F(Interpret, CopiesAPropertyToTheHeap) {
    // The copy gets a block of 100 bytes, rounded up to 104. Below the 24 bytes at the heap's top
    // that is 128 down from the end, or 0xffffff80.
    EXPECT_EQ(call("interpret", {forth(32), kPci, 4, "name"}, 3), (Words{0, 4, 0xffffff80}));
    EXPECT_EQ(peek(0xffffff80, 4), "pci\0"s);
    EXPECT_EQ(call("interpret", {forth(32), kUnknown, 4, "name"}, 3), (Words{0, 0, 0}));

    const Words cut = call("interpret", {forth(32), find("bridge/pci-ata"), 3, "reg"}, 3);
    EXPECT_EQ(cut[1], 100) << "of 120 bytes";
}

TEST_F(Interpret, MakesTheMemoryMapNodeOnceButAlwaysGivesALivePHandle) {
    EXPECT_EQ(call("interpret", {forth(75)}, 2), (Words{0, 31}));
    // The second call makes another node, 32, but the path keeps leading to 31. Node 32 still
    // accepts properties, though it has no parent.
    EXPECT_EQ(call("interpret", {forth(75)}, 2), (Words{0, 32}));
    EXPECT_EQ(find("/chosen/memory-map"), 31);
    EXPECT_EQ(ask("setprop", {32, "Kernel", "abcd", 4}), 4);
    EXPECT_EQ(ask("parent", {32}), 0);
}

TEST_F(Interpret, TheClientsOwnWordsAreServed) {
    const std::uint32_t words = call("interpret", {forth(1644)}, 2)[1];
    // Fills the top of the heap, up to the 24 bytes that are never handed out, so that the zeros
    // read back show that the keymap was cleared.
    poke(0xffffff00, std::string(0xe8, 'x'));
    const Words keymap = call("call-method", {"slw_init_keymap", words, 0}, 2);
    EXPECT_EQ(keymap[0], 0);
    EXPECT_EQ(peek(keymap[1], 20), std::string(20, '\0'));

    // 14 counts the NUL; an unknown node gives 0.
    EXPECT_EQ(call("call-method", {"slw_pwd", words, 99, kBuffer, kPci}, 2), (Words{0, 14}));
    EXPECT_EQ(peek(kBuffer, 14), "/pci@80000000\0"s);
    EXPECT_EQ(call("call-method", {"slw_pwd", words, 99, kBuffer, kUnknown}, 2), (Words{0, 0}));

    // These are accepted but store no result. The bare prefix "slw_" is not, so the whole name is
    // compared.
    for (const char* idle :
         {"slw_emit", "slw_cr", "slw_update_keymap", "slw_set_output_level", "slw_spin_init", "slw_spin"})
        EXPECT_EQ(ask("call-method", {idle, words}), kUnset);
    EXPECT_FATAL(ask("call-method", {"slw_", words}), "slw: slw_ not impl\n");
}

} // namespace
} // namespace vexmir
