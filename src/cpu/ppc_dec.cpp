/*
 * Finds the handler for an instruction word and calls it. The primary opcode, the word's top six
 * bits, selects an entry of `ppc_opc_table_primary`; 19, 31, 59 and 63 lead to a group function
 * that decodes further fields. Handlers take no arguments, so `gCPU.opcode` must hold the word
 * throughout. The table for opcode 31 is filled at run time, so `ppc_dec_init` must run before the
 * first such instruction. Encodings that no table or switch names end in `ppc_opc_undefined`.
 */
#include "cpu/ppc_dec.h"

#include "cpu/escapes.h"
#include "cpu/handlers.h"
#include "cpu/instruction.h"
#include "cpu/ppc_cpu.h"

namespace vexmir {
namespace {

// A row for opcode 31. `xo` leaves out the record bit, and it must stay below 1024, because it
// indexes the table unchecked. If two rows shared a number, the later one would win.
struct Encoding {
    unsigned xo;
    OpcodeHandler handler;
};

// The overflow-enabled forms (XO + 512) are left out: they enter the debugger.
// clang-format off
constexpr Encoding kGroup2[] = {
    {0, ppc_opc_cmp},         {4, ppc_opc_tw},          {8, ppc_opc_subfcx},      {10, ppc_opc_addcx},
    {11, ppc_opc_mulhwux},    {19, ppc_opc_mfcr},       {20, ppc_opc_lwarx},      {23, ppc_opc_lwzx},
    {24, ppc_opc_slwx},       {26, ppc_opc_cntlzwx},    {28, ppc_opc_andx},       {32, ppc_opc_cmpl},
    {40, ppc_opc_subfx},      {54, ppc_opc_dcbst},      {55, ppc_opc_lwzux},      {60, ppc_opc_andcx},
    {75, ppc_opc_mulhwx},     {83, ppc_opc_mfmsr},      {86, ppc_opc_dcbf},       {87, ppc_opc_lbzx},
    {104, ppc_opc_negx},      {119, ppc_opc_lbzux},     {124, ppc_opc_norx},      {136, ppc_opc_subfex},
    {138, ppc_opc_addex},     {144, ppc_opc_mtcrf},     {146, ppc_opc_mtmsr},     {150, ppc_opc_stwcx_},
    {151, ppc_opc_stwx},      {183, ppc_opc_stwux},     {200, ppc_opc_subfzex},   {202, ppc_opc_addzex},
    {210, ppc_opc_mtsr},      {215, ppc_opc_stbx},      {232, ppc_opc_subfmex},   {234, ppc_opc_addmex},
    {235, ppc_opc_mullwx},    {242, ppc_opc_mtsrin},    {246, ppc_opc_dcbtst},    {247, ppc_opc_stbux},
    {266, ppc_opc_addx},      {278, ppc_opc_dcbt},      {279, ppc_opc_lhzx},      {284, ppc_opc_eqvx},
    {306, ppc_opc_tlbie},     {310, ppc_opc_eciwx},     {311, ppc_opc_lhzux},     {316, ppc_opc_xorx},
    {339, ppc_opc_mfspr},     {343, ppc_opc_lhax},      {370, ppc_opc_tlbia},     {371, ppc_opc_mftb},
    {375, ppc_opc_lhaux},     {407, ppc_opc_sthx},      {412, ppc_opc_orcx},      {438, ppc_opc_ecowx},
    {439, ppc_opc_sthux},     {444, ppc_opc_orx},       {459, ppc_opc_divwux},    {467, ppc_opc_mtspr},
    {470, ppc_opc_dcbi},      {476, ppc_opc_nandx},     {491, ppc_opc_divwx},     {512, ppc_opc_mcrxr},
    {533, ppc_opc_lswx},      {534, ppc_opc_lwbrx},     {535, ppc_opc_lfsx},      {536, ppc_opc_srwx},
    {566, ppc_opc_tlbsync},   {567, ppc_opc_lfsux},     {595, ppc_opc_mfsr},      {597, ppc_opc_lswi},
    {598, ppc_opc_sync},      {599, ppc_opc_lfdx},      {631, ppc_opc_lfdux},     {659, ppc_opc_mfsrin},
    {661, ppc_opc_stswx},     {662, ppc_opc_stwbrx},    {663, ppc_opc_stfsx},     {695, ppc_opc_stfsux},
    {725, ppc_opc_stswi},     {727, ppc_opc_stfdx},     {759, ppc_opc_stfdux},    {790, ppc_opc_lhbrx},
    {792, ppc_opc_srawx},     {824, ppc_opc_srawix},    {854, ppc_opc_eieio},     {918, ppc_opc_sthbrx},
    {922, ppc_opc_extshx},    {954, ppc_opc_extsbx},    {982, ppc_opc_icbi},      {983, ppc_opc_stfiwx},
    {1014, ppc_opc_dcbz},
};
// clang-format on

/// By extended opcode. It spans the whole ten-bit field, so that dispatch needs no range test.
std::array<OpcodeHandler, 1024> ppc_opc_table_group2;

// The escapes arrive here because their words, such as 0x00345678, have primary opcode 0, which
// has no handler of its own. Any other word changes no guest register; it only makes the debugger
// take over before the next instruction.
void ppc_opc_undefined() {
    if (!run_escape())
        ppc_request_singlestep("unknown instruction\n");
}

void ppc_opc_init_group2() {
    // The fill has to come first: it gives each unlisted number a valid target, and the loop then
    // overwrites the listed ones.
    ppc_opc_table_group2.fill(ppc_opc_undefined);
    for (const Encoding& encoding : kGroup2)
        ppc_opc_table_group2[encoding.xo] = encoding.handler;
}

// Opcode 19: branches to a register, condition register logic, `rfi` and `isync`.
void ppc_opc_group_1() {
    switch (current().XO()) {
    case 0: return ppc_opc_mcrf();
    // Bit 31 is not part of XO. Here it is the link bit, so the forms with and without linking
    // both arrive at this case: 0x4e800020 has XO 16 and LK 0.
    case 16: return ppc_opc_bclrx();
    case 33: return ppc_opc_crnor();
    case 50: return ppc_opc_rfi();
    case 129: return ppc_opc_crandc();
    case 150: return ppc_opc_isync();
    case 193: return ppc_opc_crxor();
    case 225: return ppc_opc_crnand();
    case 257: return ppc_opc_crand();
    case 289: return ppc_opc_creqv();
    case 417: return ppc_opc_crorc();
    case 449: return ppc_opc_cror();
    case 528: return ppc_opc_bcctrx();
    default: return ppc_opc_undefined();
    }
}

// For 0x7c632214 the primary opcode is 31 and XO is 266, so `ppc_opc_addx` runs. Bit 31 is left to
// the handler, which is how one entry also serves the record form.
void ppc_opc_group_2() { ppc_opc_table_group2[current().XO()](); }

// Opcode 59. Unlike opcode 63 it needs no split by form, since its listed instructions are all
// told apart by five bits.
void ppc_opc_group_float_single() {
    // The test comes before decoding, so with MSR[FP] clear even an unknown encoding takes the
    // unavailable exception and does not reach the debugger.
    if (!floating_point_available())
        return;
    // Bits 21 to 25 may hold the register rC, so they must not take part in the choice. An
    // `fmadds` with rC = 5 has 5 * 32 + 29 = 189 in the ten-bit field, but 29 in these five bits.
    switch (current().aFormXO()) {
    case 18: return ppc_opc_fdivsx();
    case 20: return ppc_opc_fsubsx();
    case 21: return ppc_opc_faddsx();
    case 22: return ppc_opc_fsqrtsx();
    case 24: return ppc_opc_fresx();
    case 25: return ppc_opc_fmulsx();
    case 28: return ppc_opc_fmsubsx();
    case 29: return ppc_opc_fmaddsx();
    case 30: return ppc_opc_fnmsubsx();
    case 31: return ppc_opc_fnmaddsx();
    default: return ppc_opc_undefined();
    }
}

// Expects MSR[FP] to have been tested and bit 26 to be set, so only the numbers 16 to 31 can occur
// here.
void decode_double_a_form() {
    switch (current().aFormXO()) {
    case 18: return ppc_opc_fdivx();
    case 20: return ppc_opc_fsubx();
    case 21: return ppc_opc_faddx();
    case 22: return ppc_opc_fsqrtx();
    case 23: return ppc_opc_fselx();
    case 25: return ppc_opc_fmulx();
    case 26: return ppc_opc_frsqrtex();
    case 28: return ppc_opc_fmsubx();
    case 29: return ppc_opc_fmaddx();
    case 30: return ppc_opc_fnmsubx();
    case 31: return ppc_opc_fnmaddx();
    default: return ppc_opc_undefined();
    }
}

// These instructions have no rC, and the full ten bits identify them. Each number listed has bit
// 26, worth 16, clear; one with it set would never get here.
void decode_double_x_form() {
    switch (current().XO()) {
    case 0: return ppc_opc_fcmpu();
    case 12: return ppc_opc_frspx();
    case 14: return ppc_opc_fctiwx();
    case 15: return ppc_opc_fctiwzx();
    case 32: return ppc_opc_fcmpo();
    // The handlers that move FPSCR bits share this opcode with the arithmetic, and so the
    // availability test in the caller too.
    case 38: return ppc_opc_mtfsb1x();
    case 40: return ppc_opc_fnegx();
    case 64: return ppc_opc_mcrfs();
    case 70: return ppc_opc_mtfsb0x();
    case 72: return ppc_opc_fmrx();
    case 134: return ppc_opc_mtfsfix();
    case 136: return ppc_opc_fnabsx();
    case 264: return ppc_opc_fabsx();
    case 583: return ppc_opc_mffsx();
    case 711: return ppc_opc_mtfsfx();
    default: return ppc_opc_undefined();
    }
}

// Opcode 63 mixes two layouts, and bit 26 tells them apart. `fmr` has XO 72, where that bit is
// clear, so all ten bits count. An `fmul` with rC = 1 reads as 1 * 32 + 25 = 57, where it is set,
// so only the low five do.
void ppc_opc_group_float_double() {
    if (floating_point_available())
        current().isAForm() ? decode_double_a_form() : decode_double_x_form();
}

} // namespace

// clang-format off
const std::array<OpcodeHandler, 64> ppc_opc_table_primary{
    /*  0 */ ppc_opc_undefined,  ppc_opc_undefined,  ppc_opc_undefined,  ppc_opc_twi,
    /*  4 */ ppc_opc_undefined,  ppc_opc_undefined,  ppc_opc_undefined,  ppc_opc_mulli,
    /*  8 */ ppc_opc_subfic,     ppc_opc_undefined,  ppc_opc_cmpli,      ppc_opc_cmpi,
    /* 12 */ ppc_opc_addic,      ppc_opc_addic_,     ppc_opc_addi,       ppc_opc_addis,
    /* 16 */ ppc_opc_bcx,        ppc_opc_sc,         ppc_opc_bx,         ppc_opc_group_1,
    /* 20 */ ppc_opc_rlwimix,    ppc_opc_rlwinmx,    ppc_opc_undefined,  ppc_opc_rlwnmx,
    /* 24 */ ppc_opc_ori,        ppc_opc_oris,       ppc_opc_xori,       ppc_opc_xoris,
    /* 28 */ ppc_opc_andi_,      ppc_opc_andis_,     ppc_opc_undefined,  ppc_opc_group_2,
    /* 32 */ ppc_opc_lwz,        ppc_opc_lwzu,       ppc_opc_lbz,        ppc_opc_lbzu,
    /* 36 */ ppc_opc_stw,        ppc_opc_stwu,       ppc_opc_stb,        ppc_opc_stbu,
    /* 40 */ ppc_opc_lhz,        ppc_opc_lhzu,       ppc_opc_lha,        ppc_opc_lhau,
    /* 44 */ ppc_opc_sth,        ppc_opc_sthu,       ppc_opc_lmw,        ppc_opc_stmw,
    /* 48 */ ppc_opc_lfs,        ppc_opc_lfsu,       ppc_opc_lfd,        ppc_opc_lfdu,
    /* 52 */ ppc_opc_stfs,       ppc_opc_stfsu,      ppc_opc_stfd,       ppc_opc_stfdu,
    /* 56 */ ppc_opc_undefined,  ppc_opc_undefined,  ppc_opc_undefined,  ppc_opc_group_float_single,
    /* 60 */ ppc_opc_undefined,  ppc_opc_undefined,  ppc_opc_undefined,  ppc_opc_group_float_double,
};
// clang-format on

void ppc_dec_init() { ppc_opc_init_group2(); }

} // namespace vexmir
