/*
 * Checks how a debugger line becomes a command with parameters, or an error with a position.
 * parseText() runs the parser, has describe() write the resulting tree as text, and then frees the
 * command; expectParses() compares that text for a list of lines. Nothing is evaluated, so 1 + 2
 * stays +(1,2) and the tests can see how operators were grouped.
 */
#include "debugger/expression/parse.h"
#include "debugger/stopped_machine.h"

#include <sstream>

namespace vexmir {
namespace {

using namespace std::string_literals;

/// Calls appear in prefix form: "+(1,2)".
std::string describe(const eval_scalar& s) {
    // Indexed by the register type, so the order must follow that enumeration. r and fr have to
    // come first, because the comparison with REG_FPR below decides which names get a number.
    static const char* const kRegisters[] = {"r",   "fr",  "pc",  "cr",   "lr",
                                             "ctr", "xer", "msr", "srr0", "srr1"};
    switch (s.type) {
    case SCALAR_EMPTY: return "_";
    case SCALAR_INT: return std::to_string(s.integer);
    case SCALAR_FLOAT: return std::to_string(s.real);
    // Uses the stored length, so a NUL inside the string still reaches the comparison.
    case SCALAR_STR: return "["s.append(s.str.bytes, s.str.bytes + s.str.length) + "]";
    case SCALAR_REG:
        return kRegisters[s.reg.type] + (s.reg.type <= REG_FPR ? std::to_string(s.reg.number) : "");
    case SCALAR_FUNC: break;
    }
    std::string text = s.func.name + "("s;
    for (int i = 0; i < s.func.count; ++i)
        text.append(i ? "," : "").append(describe(s.func.args[i]));
    return text + ")";
}

struct Parsed {
    eval_commandtype type;
    std::string text; // the parameters, or the error
};

Parsed parseText(const std::string& text) {
    eval_command command;
    // After a failure no parameters are described or destroyed, but command.type is still read, so
    // the parser has to set it in that case too.
    if (!eval_parse(&command, text.c_str())) {
        const char* message = nullptr;
        int position = 0;
        get_eval_error(&message, &position);
        return {command.type, message + " at "s + std::to_string(position)};
    }
    Parsed parsed{command.type, ""};
    for (int i = 0; i < command.count; ++i)
        parsed.text.append(i ? " " : "").append(describe(command.params[i]));
    // Frees the parameters, so they must have been turned into text before this.
    command_destroy(&command);
    return parsed;
}

// Adds the newline that a line needs to be accepted.
void expectParses(std::initializer_list<Exchange> cases) {
    for (const Exchange& c : cases)
        EXPECT_EQ(parseText(c.line + "\n").text, c.answer) << c.line;
}

TEST(Parser, ReadsNumbersAndRegisters) {
    // A leading 0 does not mean octal: 017 is 17. The suffixes h, d, o and b choose the base, so
    // 0ffh is 255 and 17o is 15. Integers wrap modulo 2^64, which turns 18446744073709551617 into
    // 1. Register names ignore case.
    expectParses({
        {"017", "17"},
        {"0x1F", "31"},
        {"0ffh", "255"},
        {"1bh", "27"},
        {"19d", "19"},
        {"17o", "15"},
        {"101b", "5"},
        {"0b", "0"},
        {"18446744073709551617", "1"},
        {"0xffffffffffffffff", "-1"},
        {"2.5e2", "250.000000"},
        {"1.5E-1", "0.150000"},
        {"1 . 5", ".(1,5)"},
        {"g(R31, r07, fR12, PC, cr, Lr, ctr, xer, msr, Srr0, srr1)",
         "g(r31,r7,fr12,pc,cr,lr,ctr,xer,msr,srr0,srr1)"},
        {"\t1 # a comment", "1"},
    });
}

TEST(Parser, ResolvesEscapesOnlyInDoubleQuotes) {
    // \x needs two hexadecimal digits, and an incomplete one disappears together with its digit.
    // An unknown escape keeps its backslash. The expected text with the NUL needs the s suffix,
    // since a plain literal would end there.
    expectParses({
        {R"("a\x41b")", "[aAb]"},
        {R"("\"\0\\\a\b\e\f\n\r\t\v")", "[\"\0\\\a\b\033\f\n\r\t\v]"s},
        {R"("a\qb")", R"([a\qb])"},
        {R"("a\")", R"([a\])"},
        {R"("a\x")", "[a]"},
        {R"("a\x4")", "[a]"},
        {R"('a\nb#')", R"([a\nb#])"},
        {R"("" . '')", ".([],[])"},
    });
}

TEST(Parser, BindsEachOperatorTighterThanTheOneBefore) {
    // Runs from loosest to tightest, and differs from C: || binds tighter than && here. Operators
    // that share a level, such as - with +, are left to the next test.
    const std::string ladder[] = {
        ".", "&&", "||", "^^", "|", "^", "&", "==", "!=", "<", "<=", ">", ">=", "<<", ">>", "+", "*", "**"};
    for (std::size_t i = 0; i + 1 < std::size(ladder); ++i) {
        const std::string &loose = ladder[i], &tight = ladder[i + 1];
        // Neighbours are tried both ways round, so the tree must follow binding strength and not
        // reading order: 1 + 2 * 3 gives +(1,*(2,3)), and 1 * 2 + 3 gives +(*(1,2),3).
        expectParses({{"1 " + loose + " 2 " + tight + " 3", loose + "(1," + tight + "(2,3))"},
                      {"1 " + tight + " 2 " + loose + " 3", loose + "(" + tight + "(1,2),3)"}});
    }
}

TEST(Parser, GroupsOperatorsOfOneLevel) {
    // Operators of one level group to the left, ** included, so 2 ** 3 ** 2 means (2 ** 3) ** 2.
    // Unary minus binds tighter than * but looser than **, and conditionals group to the right.
    expectParses({
        {"1 - 2 + 3", "+(-(1,2),3)"},
        {"1 / 2 * 3 % 4", "%(*(/(1,2),3),4)"},
        {"2 ** 3 ** 2", "**(**(2,3),2)"},
        {"-2 ** 2", "-(**(2,2))"},
        {"-2 * 3", "*(-(2),3)"},
        {"(1 + 2) * 3", "*(+(1,2),3)"},
        {"1 ? 2 : 3 ? 4 : 5 . 6", "?:(1,2,?:(3,4,.(5,6)))"},
        {"$g(@h(), 1 ? 2 : 3, 4)", "$g(@h(),?:(1,2,3),4)"},
    });
}

TEST(Parser, KnowsEveryCommandUnderAllItsKeywords) {
    // An underscore in the stored text marks an optional argument that was left out. The argument
    // 'dropped' is accepted by the grammar but does not reach the command.
    const struct {
        const char* keywords;
        const char* arguments;
        eval_commandtype type;
        const char* stored;
    } commands[] = {
        {"print p eval", "1", COMMAND_PRINT, "1"},
        {"regs", "", COMMAND_REGS, ""},
        {"f fprs floats", "", COMMAND_FLOATS, ""},
        {"setreg", "r3 = 1", COMMAND_SETREG, "r3 1"},
        {"break b", "1", COMMAND_BREAK, "1 _"},
        {"list_break lb", "", COMMAND_LIST_BREAK, ""},
        {"step s", "", COMMAND_STEP, "_"},
        {"next n", "2", COMMAND_NEXT, "2"},
        {"continue cont c", "", COMMAND_CONTINUE, ""},
        {"quit bye", "", COMMAND_QUIT, ""},
        {"virt_to_phys ea_to_pa e2p v2p", "1", COMMAND_E2P, "1"},
        {"inspect_byte ib", "1", COMMAND_INSPECT_BYTE, "1"},
        {"inspect_half ih", "1", COMMAND_INSPECT_HALF, "1"},
        {"inspect_word iw", "1", COMMAND_INSPECT_WORD, "1"},
        {"inspect_dword id", "1", COMMAND_INSPECT_DWORD, "1"},
        {"inspect_string is", "1", COMMAND_INSPECT_STRING, "1"},
        {"inspect_memory im", "1, 'dropped'", COMMAND_INSPECT_MEM, "1"},
        {"watch w", "1, 2", COMMAND_WATCH, "1 2"},
        {"watch_byte wb", "1", COMMAND_WATCH_BYTE, "1 _"},
        {"watch_half wh", "1", COMMAND_WATCH_HALF, "1 _"},
        {"watch_word ww", "1", COMMAND_WATCH_WORD, "1 _"},
        {"watch_dword wd", "1", COMMAND_WATCH_DWORD, "1 _"},
        {"delete_watch dw", "1", COMMAND_DELETE_WATCH, "1"},
        {"dump d", "1, 2", COMMAND_DUMP, "1 2"},
        {"disasm unasm u", ", 8", COMMAND_DISASM, "_ 8"},
        {"help h", "'dropped'", COMMAND_HELP, ""},
        {"#", "", COMMAND_NONE, ""},
    };
    for (const auto& command : commands) {
        std::istringstream keywords(command.keywords);
        for (std::string keyword; keywords >> keyword;) {
            const Parsed parsed = parseText(keyword + " " + command.arguments + "\n");
            EXPECT_EQ(parsed.type, command.type) << keyword;
            EXPECT_EQ(parsed.text, command.stored) << keyword;
        }
    }
}

// Under the sanitizers these also show that what was built before the error is released.
TEST(Parser, ReportsWhereALineGoesWrong) {
    // Positions count from 0: in 1 < 2 < 3 the second <, at 6, is refused because < does not
    // chain. Command keywords, unlike register names, must be in lower case.
    expectParses({
        {"print 1 +", "parse error at 9"},
        {"q", "parse error at 1"},
        {"PRINT 1", "parse error at 6"},
        {"f(1)", "parse error at 1"},
        {"1 < 2 < 3", "parse error at 6"},
        {"1 << 2 << 3", "parse error at 7"},
        {"break 'a', 'b', 'c'", "parse error at 14"},
        {"setreg 5 = 1", "parse error at 7"},
        {"max('a' . 'b', min('c', ", "parse error at 24"},
        {"1e5", "parse error at 1"},
        {"0X1F", "parse error at 1"},
        {"19b", "parse error at 2"},
        {"r40", "parse error at 3"},
        {"step r32", "parse error at 5"},
        {"step fr39", "parse error at 5"},
        {R"(step "a\xG1")", "parse error at 5"},
        {"'open", "parse error at 0"},
        {"1\r", "parse error at 1"},
        {"1 \xff", "parse error at 2"},
    });
    // Without its newline even a valid command is refused.
    EXPECT_EQ(parseText("regs").text, "parse error at 0");

    // One call takes one line: the 2 after the first newline, at position 6, is the error, and the
    // type ends up as none although p was read.
    const Parsed twoLines = parseText("p 'a'\n2\n");
    EXPECT_EQ(twoLines.text, "parse error at 6");
    EXPECT_EQ(twoLines.type, COMMAND_NONE);
}

TEST(Parser, RefusesNestingBeyondItsStack) {
    const auto nested = [](int depth) { return repeated("(", depth) + "'a'" + repeated(")", depth) + "\n"; };
    EXPECT_EQ(parseText(nested(9990)).text, "[a]");
    EXPECT_TRUE(parseText(nested(10000)).text.starts_with("parser stack overflow at "));
    EXPECT_TRUE(parseText(repeated("g('a',", 5000)).text.starts_with("parser stack overflow at "));
    // A long chain without brackets runs into the limit as well.
    EXPECT_TRUE(parseText(repeated("1+", 300000) + "1\n").text.starts_with("parser stack overflow at "));
    // An overflow must leave the parser fit for the next line.
    EXPECT_EQ(parseText("1\n").text, "1");
}

} // namespace
} // namespace vexmir
