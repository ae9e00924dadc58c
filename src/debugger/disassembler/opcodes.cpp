#include "debugger/disassembler/opcodes.h"

#include "debugger/disassembler/opcode_families.h"

namespace vexmir {
namespace {

using namespace opcode_builder;

constexpr std::uint32_t k64 = DialectOnly64;

constexpr std::uint32_t op19(std::uint32_t number) { return extended(19, number); }
constexpr std::uint32_t op31(std::uint32_t number) { return extended(31, number); }
constexpr std::uint32_t op59(std::uint32_t number) { return extended(59, number); }
constexpr std::uint32_t op63(std::uint32_t number) { return extended(63, number); }

constexpr OperandList kArithmetic{RT, RA, RB}, kLogical{RA, RS, RB}, kCacheBlock{RA, RB};
constexpr OperandList kLoad{RT, RA, RB}, kLoadUpdate{RT, RALoadUpdate, RB};
constexpr OperandList kStore{RS, RA, RB}, kStoreUpdate{RS, RAStoreUpdate, RB};
constexpr OperandList kFloatUnary{FRT, FRB}, kFloatBinary{FRT, FRA, FRB};
constexpr OperandList kFloatProduct{FRT, FRA, FRC}, kFloatTernary{FRT, FRA, FRC, FRB};

/// The word form, the doubleword form and the general one, as in cmplwi, cmpldi and cmpli.
constexpr void addCompares(Table& t, std::string_view stem, std::string_view ending, std::uint32_t opcode,
                           Index right) {
    t.add(Row(stem, opcode, {BFOptional, RA, right}).with("w").with(ending));
    t.add(Row(stem, opcode, {BFOptional, RA, right}, k64).with("d", fixed(L, 1)).with(ending));
    t.add(Row(stem, opcode, {BF, L, RA, right}).with(ending));
}

constexpr void addImmediateArithmetic(Table& t) {
    addTrapConditions(t, {"td", primary(2), {RA, SI}, k64}, "i");
    t.add("tdi", primary(2), {TO, RA, SI}, k64);
    addTrapConditions(t, {"tw", primary(3), {RA, SI}}, "i");
    t.add("twi", primary(3), {TO, RA, SI});
    t.add("mulli", primary(7), {RT, RA, SI});
    t.add("subfic", primary(8), {RT, RA, SI});
    addCompares(t, "cmpl", "i", primary(10), UI);
    addCompares(t, "cmp", "i", primary(11), SI);
    t.add("addic", primary(12), {RT, RA, SI});
    t.add("subic", primary(12), {RT, RA, NSI});
    t.add("addic.", primary(13), {RT, RA, SI});
    t.add("subic.", primary(13), {RT, RA, NSI});
    t.add("li", primary(14), {RT, SI});
    t.add("addi", primary(14), {RT, RA, SI});
    t.add("subi", primary(14), {RT, RA, NSI});
    t.add("la", primary(14), {RT, D, RA});
    t.add("lis", primary(15), {RT, SIOrUnsigned});
    t.add("addis", primary(15), {RT, RA, SIOrUnsigned});
    t.add("subis", primary(15), {RT, RA, NSI});
}

constexpr void addFlowControl(Table& t) {
    addConditionalBranches(t);
    t.add("sc", primary(17) | 2);
    for (const Spelling& form : kLinkAndAbsolute)
        t.add(Row("b", primary(18), {form.bits & kAA ? LIAbsolute : LI}).with(form.text, form.bits));
    t.add("mcrf", op19(0), {BF, BFA});
    addLinkRegisterBranches(t);
    t.add("crnot", op19(33), {BT, BA, BBisBA});
    t.add("crnor", op19(33), {BT, BA, BB});
    t.add("rfi", op19(50));
    t.add("rfci", op19(51));
    t.add("crandc", op19(129), {BT, BA, BB});
    t.add("isync", op19(150));
    t.add("crclr", op19(193), {BT, BAisBT, BBisBA});
    t.add("crxor", op19(193), {BT, BA, BB});
    t.add("crnand", op19(225), {BT, BA, BB});
    t.add("crand", op19(257), {BT, BA, BB});
    t.add("crset", op19(289), {BT, BAisBT, BBisBA});
    t.add("creqv", op19(289), {BT, BA, BB});
    t.add("crorc", op19(417), {BT, BA, BB});
    t.add("crmove", op19(449), {BT, BA, BBisBA});
    t.add("cror", op19(449), {BT, BA, BB});
    addCountRegisterBranches(t);
}

constexpr void addRotatesAndImmediateLogic(Table& t) {
    constexpr std::uint32_t kToLastBit = fixed(ME, 31);
    t.addRc("rlwimi", primary(20), {RA, RS, SH, MBOfPair, ME});
    t.addRc({{"rotlwi", primary(21) | kToLastBit, {RA, RS, SH}},
             {"clrlwi", primary(21) | kToLastBit, {RA, RS, MB}},
             {"rlwinm", primary(21), {RA, RS, SH, MBOfPair, ME}}});
    t.addRc({{"rotlw", primary(23) | kToLastBit, {RA, RS, RB}},
             {"rlwnm", primary(23), {RA, RS, RB, MBOfPair, ME}}});
    t.add("nop", primary(24));
    t.add("ori", primary(24), {RA, RS, UI});
    t.add("oris", primary(25), {RA, RS, UI});
    t.add("xori", primary(26), {RA, RS, UI});
    t.add("xoris", primary(27), {RA, RS, UI});
    t.add("andi.", primary(28), {RA, RS, UI});
    t.add("andis.", primary(29), {RA, RS, UI});

    // Bit 1 of the immediate forms is part of SH6, and their extended opcode lies above it.
    constexpr auto immediate = [](std::uint32_t number) { return extended(30, number << 1); };
    t.addRc({{"rotldi", immediate(0), {RA, RS, SH6}, k64},
             {"clrldi", immediate(0), {RA, RS, MB6}, k64},
             {"rldicl", immediate(0), {RA, RS, SH6, MB6}, k64}});
    t.addRc("rldicr", immediate(1), {RA, RS, SH6, MB6}, k64);
    t.addRc("rldic", immediate(2), {RA, RS, SH6, MB6}, k64);
    t.addRc("rldimi", immediate(3), {RA, RS, SH6, MB6}, k64);
    t.addRc(
        {{"rotld", extended(30, 8), {RA, RS, RB}, k64}, {"rldcl", extended(30, 8), {RA, RS, RB, MB6}, k64}});
    t.addRc("rldcr", extended(30, 9), {RA, RS, RB, MB6}, k64);
}

enum Direction { From = 1, To = 2, Both = From | To };

/// mfxer to mfspr, or mtxer to mtspr.
constexpr void addSpecialRegisterMoves(Table& t, Direction direction) {
    struct Register {
        std::string_view name;
        std::uint32_t number;
        Direction directions = Both;
        Index selector = End; // which of several
        std::uint32_t dialect = 0;
    };
    constexpr Register kRegisters[] = {
        {"xer", 1},
        {"rtcu", 4, From},
        {"rtcl", 5, From},
        {"lr", 8},
        {"ctr", 9},
        {"dsisr", 18},
        {"dar", 19},
        {"rtcu", 20, To},
        {"rtcl", 21, To},
        {"dec", 22},
        {"sdr1", 25},
        {"srr0", 26},
        {"srr1", 27},
        {"sprg", 272, Both, SPRG},
        {"asr", 280, Both, End, k64},
        {"ear", 282},
        {"tbl", 284, To},
        {"tbu", 285, To},
        {"pvr", 287, From},
        {"ibatu", 528, Both, BAT},
        {"ibatl", 529, Both, BAT},
        {"dbatu", 536, Both, BAT},
        {"dbatl", 537, Both, BAT},
        {"spr", 0, Both, SPR},
    };
    for (const Register& r : kRegisters) {
        if (!(r.directions & direction))
            continue;
        const OperandList written = r.selector == End ? OperandList{RS} : OperandList{r.selector, RS};
        const Row stem = direction == From ? Row("mf", op31(339), {RT, r.selector}, r.dialect)
                                           : Row("mt", op31(467), written, r.dialect);
        t.add(stem.with(r.name, fixed(SPR, r.number)));
    }
}

constexpr void addOpcode31Below128(Table& t) {
    addCompares(t, "cmp", "", op31(0), RB);
    addTrapConditions(t, {"tw", op31(4), {RA, RB}});
    t.add("trap", op31(4) | fixed(TO, 31));
    t.add("tw", op31(4), {TO, RA, RB});
    t.addOeRc({{"subfc", op31(8), kArithmetic}, {"subc", op31(8), {RT, RB, RA}}});
    t.addRc("mulhdu", op31(9), kArithmetic, k64);
    t.addOeRc("addc", op31(10), kArithmetic);
    t.addRc("mulhwu", op31(11), kArithmetic);
    t.add("mfcr", op31(19), {RT});
    t.add("lwarx", op31(20), kLoad);
    t.add("ldx", op31(21), kLoad, k64);
    t.add("lwzx", op31(23), kLoad);
    t.addRc("slw", op31(24), kLogical);
    t.addRc("cntlzw", op31(26), {RA, RS});
    t.addRc("sld", op31(27), kLogical, k64);
    t.addRc("and", op31(28), kLogical);
    addCompares(t, "cmpl", "", op31(32), RB);
    t.addOeRc({{"subf", op31(40), kArithmetic}, {"sub", op31(40), {RT, RB, RA}}});
    t.add("ldux", op31(53), kLoadUpdate, k64);
    t.add("dcbst", op31(54), kCacheBlock);
    t.add("lwzux", op31(55), kLoadUpdate);
    t.addRc("cntlzd", op31(58), {RA, RS}, k64);
    t.addRc("andc", op31(60), kLogical);
    addTrapConditions(t, {"td", op31(68), {RA, RB}, k64});
    t.add("td", op31(68), {TO, RA, RB}, k64);
    t.addRc("mulhd", op31(73), kArithmetic, k64);
    t.addRc("mulhw", op31(75), kArithmetic);
    t.add("mfmsr", op31(83), {RT});
    t.add("ldarx", op31(84), kLoad, k64);
    t.add("dcbf", op31(86), kCacheBlock);
    t.add("lbzx", op31(87), kLoad);
    t.addOeRc("neg", op31(104), {RT, RA});
    t.add("lbzux", op31(119), kLoadUpdate);
    t.addRc({{"not", op31(124), {RA, RS, RBisRS}}, {"nor", op31(124), kLogical}});
}

constexpr void addOpcode31Below256(Table& t) {
    t.addOeRc("subfe", op31(136), kArithmetic);
    t.addOeRc("adde", op31(138), kArithmetic);
    t.add("mtcr", op31(144) | fixed(CRM, 0xff), {RS});
    t.add("mtcrf", op31(144), {CRM, RS});
    t.add("mtmsr", op31(146), {RS});
    t.add("mtmsrd", op31(178), {RS});
    t.add("stdx", op31(149), kStore, k64);
    t.add("stwcx.", op31(150) | kRc, kStore);
    t.add("stwx", op31(151), kStore);
    t.add("stdux", op31(181), kStoreUpdate, k64);
    t.add("stwux", op31(183), kStoreUpdate);
    t.addOeRc("subfze", op31(200), {RT, RA});
    t.addOeRc("addze", op31(202), {RT, RA});
    t.add("mtsr", op31(210), {SR, RS}, DialectPower | DialectOnly32);
    t.add("stdcx.", op31(214) | kRc, kStore, k64);
    t.add("stbx", op31(215), kStore);
    t.addOeRc("subfme", op31(232), {RT, RA});
    t.addOeRc("mulld", op31(233), kArithmetic, k64);
    t.addOeRc("addme", op31(234), {RT, RA});
    t.addOeRc("mullw", op31(235), kArithmetic);
    t.add("mtsrin", op31(242), {RS, RB}, DialectOnly32);
    t.add("dcbtst", op31(246), kCacheBlock);
    t.add("stbux", op31(247), kStoreUpdate);
}

constexpr void addOpcode31Below512(Table& t) {
    constexpr std::uint32_t kTimeBaseUpper = 269;
    t.addOeRc("add", op31(266), kArithmetic);
    t.add("dcbt", op31(278), kCacheBlock);
    t.add("lhzx", op31(279), kLoad);
    t.add("icbt", op31(262), kCacheBlock);
    t.addRc("eqv", op31(284), kLogical);
    t.add("tlbie", op31(306), {RB});
    t.add("eciwx", op31(310), kLoad);
    t.add("lhzux", op31(311), kLoadUpdate);
    t.addRc("xor", op31(316), kLogical);
    t.add("mfdcr", op31(323), {RT, SPR});
    addSpecialRegisterMoves(t, From);
    t.add("lwax", op31(341), kLoad, k64);
    t.add("lhax", op31(343), kLoad);
    t.add("dccci", op31(454), kCacheBlock);
    t.add("tlbia", op31(370));
    t.add("mftbu", op31(371) | fixed(SPR, kTimeBaseUpper), {RT});
    t.add("mftb", op31(371), {RT, TBR});
    t.add("lwaux", op31(373), kLoadUpdate, k64);
    t.add("lhaux", op31(375), kLoadUpdate);
    t.add("sthx", op31(407), kStore);
    t.addRc("orc", op31(412), kLogical);
    t.addRc("sradi", op31(413 << 1), {RA, RS, SH6}, k64);
    t.add("slbie", op31(434), {RB}, k64);
    t.add("ecowx", op31(438), kStore);
    t.add("sthux", op31(439), kStoreUpdate);
    t.addRc({{"mr", op31(444), {RA, RS, RBisRS}}, {"or", op31(444), kLogical}});
    t.add("mtdcr", op31(451), {SPR, RS});
    t.addOeRc("divdu", op31(457), kArithmetic, k64);
    t.addOeRc("divwu", op31(459), kArithmetic);
    addSpecialRegisterMoves(t, To);
    t.add("dcbi", op31(470), kCacheBlock);
    t.addRc("nand", op31(476), kLogical);
    t.addOeRc("divd", op31(489), kArithmetic, k64);
    t.addOeRc("divw", op31(491), kArithmetic);
    t.add("slbia", op31(498), {}, k64);
}

constexpr void addOpcode31From512(Table& t) {
    t.add("mcrxr", op31(512), {BF});
    t.add("lswx", op31(533), kLoad);
    t.add("lwbrx", op31(534), kLoad);
    t.add("lfsx", op31(535), {FRT, RA, RB});
    t.addRc("srw", op31(536), kLogical);
    t.addRc("srd", op31(539), kLogical, k64);
    t.add("tlbsync", op31(566));
    t.add("lfsux", op31(567), {FRT, RALoadUpdate, RB});
    t.add("mfsr", op31(595), {RT, SR}, DialectPower | DialectOnly32);
    t.add("lswi", op31(597), {RT, RA, NB});
    t.add("sync", op31(598));
    t.add("lfdx", op31(599), {FRT, RA, RB});
    t.add("lfdux", op31(631), {FRT, RALoadUpdate, RB});
    t.add("mfsrin", op31(659), {RT, RB}, DialectOnly32);
    t.add("stswx", op31(661), kStore);
    t.add("stwbrx", op31(662), kStore);
    t.add("stfsx", op31(663), {FRS, RA, RB});
    t.add("stfsux", op31(695), {FRS, RAStoreUpdate, RB});
    t.add("stswi", op31(725), {RS, RA, NB});
    t.add("stfdx", op31(727), {FRS, RA, RB});
    t.add("stfdux", op31(759), {FRS, RAStoreUpdate, RB});
    t.add("lhbrx", op31(790), kLoad);
    t.addRc("sraw", op31(792), kLogical);
    t.addRc("srad", op31(794), kLogical, k64);
    t.addRc("srawi", op31(824), {RA, RS, SH});
    t.add("eieio", op31(854));
    t.add("sthbrx", op31(918), kStore);
    t.addRc("extsh", op31(922), {RA, RS});
    t.addRc("extsb", op31(954), {RA, RS});
    t.add("iccci", op31(966), kCacheBlock);
    t.add("icbi", op31(982), kCacheBlock);
    t.add("stfiwx", op31(983), {FRS, RA, RB});
    t.addRc("extsw", op31(986), {RA, RS});
    t.add("dcbz", op31(1014), kCacheBlock);
    t.add("dclz", op31(1014), kCacheBlock);
}

/// An access with a displacement; its updating form has the next primary opcode.
constexpr void addAccess(Table& t, std::string_view name, std::uint32_t number, Index data, Index updated) {
    t.add(name, primary(number), {data, D, RA});
    t.add(Row(name, primary(number + 1), {data, D, updated}).with("u"));
}

constexpr void addLoadsAndStores(Table& t) {
    addAccess(t, "lwz", 32, RT, RALoadUpdate);
    addAccess(t, "lbz", 34, RT, RALoadUpdate);
    addAccess(t, "stw", 36, RS, RAStoreUpdate);
    addAccess(t, "stb", 38, RS, RAStoreUpdate);
    addAccess(t, "lhz", 40, RT, RALoadUpdate);
    addAccess(t, "lha", 42, RT, RALoadUpdate);
    addAccess(t, "sth", 44, RS, RAStoreUpdate);
    t.add("lmw", primary(46), {RT, D, RALoadMultiple});
    t.add("stmw", primary(47), {RS, D, RA});
    addAccess(t, "lfs", 48, FRT, RALoadUpdate);
    addAccess(t, "lfd", 50, FRT, RALoadUpdate);
    addAccess(t, "stfs", 52, FRS, RAStoreUpdate);
    addAccess(t, "stfd", 54, FRS, RAStoreUpdate);
    t.add("ld", primary(58) | 0, {RT, DS, RA}, k64);
    t.add("ldu", primary(58) | 1, {RT, DS, RALoadUpdate}, k64);
    t.add("lwa", primary(58) | 2, {RT, DS, RA}, k64);
}

constexpr void addSinglePrecision(Table& t) {
    t.addRc("fdivs", op59(18), kFloatBinary);
    t.addRc("fsubs", op59(20), kFloatBinary);
    t.addRc("fadds", op59(21), kFloatBinary);
    t.addRc("fsqrts", op59(22), kFloatUnary);
    t.addRc("fres", op59(24), kFloatUnary);
    t.addRc("fmuls", op59(25), kFloatProduct);
    t.addRc("fmsubs", op59(28), kFloatTernary);
    t.addRc("fmadds", op59(29), kFloatTernary);
    t.addRc("fnmsubs", op59(30), kFloatTernary);
    t.addRc("fnmadds", op59(31), kFloatTernary);
}

constexpr void addDoublewordStores(Table& t) {
    t.add("std", primary(62) | 0, {RS, DS, RA}, k64);
    t.add("stdu", primary(62) | 1, {RS, DS, RAStoreUpdate}, k64);
}

constexpr void addDoublePrecision(Table& t) {
    t.add("fcmpu", op63(0), {BF, FRA, FRB});
    t.addRc("frsp", op63(12), kFloatUnary);
    t.addRc("fctiw", op63(14), kFloatUnary);
    t.addRc("fctiwz", op63(15), kFloatUnary);
    t.addRc("fdiv", op63(18), kFloatBinary);
    t.addRc("fsub", op63(20), kFloatBinary);
    t.addRc("fadd", op63(21), kFloatBinary);
    t.addRc("fsqrt", op63(22), kFloatUnary, DialectPower2);
    t.addRc("fsel", op63(23), kFloatTernary);
    t.addRc("fmul", op63(25), kFloatProduct);
    t.addRc("frsqrte", op63(26), kFloatUnary);
    t.addRc("fmsub", op63(28), kFloatTernary);
    t.addRc("fmadd", op63(29), kFloatTernary);
    t.addRc("fnmsub", op63(30), kFloatTernary);
    t.addRc("fnmadd", op63(31), kFloatTernary);
    t.add("fcmpo", op63(32), {BF, FRA, FRB});
    t.addRc("mtfsb1", op63(38), {BT});
    t.addRc("fneg", op63(40), kFloatUnary);
    t.add("mcrfs", op63(64), {BF, BFA});
    t.addRc("mtfsb0", op63(70), {BT});
    t.addRc("fmr", op63(72), kFloatUnary);
    t.addRc("mtfsfi", op63(134), {BF, U});
    t.addRc("fnabs", op63(136), kFloatUnary);
    t.addRc("fabs", op63(264), kFloatUnary);
    t.addRc("mffs", op63(583), {FRT});
    t.addRc("mtfsf", op63(711), {FM, FRB});
    t.addRc("fctid", op63(814), kFloatUnary, k64);
    t.addRc("fctidz", op63(815), kFloatUnary, k64);
    t.addRc("fcfid", op63(846), kFloatUnary, k64);
}

constexpr Table kTable = [] {
    Table t;
    addImmediateArithmetic(t);
    addFlowControl(t);
    addRotatesAndImmediateLogic(t);
    addOpcode31Below128(t);
    addOpcode31Below256(t);
    addOpcode31Below512(t);
    addOpcode31From512(t);
    addLoadsAndStores(t);
    addSinglePrecision(t);
    addDoublewordStores(t);
    addDoublePrecision(t);
    return t;
}();

static_assert(kTable.count == powerpc_num_opcodes);
static_assert(std::ranges::is_sorted(kTable.rows, {},
                                     [](const powerpc_opcode& row) { return primary_opcode(row.opcode); }));

} // namespace

constexpr std::array<powerpc_opcode, powerpc_num_opcodes> powerpc_opcodes = kTable.rows;

} // namespace vexmir
