// Every instruction's handler, by the file that defines it. A handler takes its operands from
// `gCPU.opcode`. A trailing x marks one that also serves the record form, and a trailing underscore
// stands for the dot of a mnemonic that always records.
#pragma once

namespace vexmir {

using Handler = void();

// ppc_alu.cpp
Handler ppc_opc_addx, ppc_opc_addcx, ppc_opc_addex, ppc_opc_addi, ppc_opc_addic;
// Neither `addic_` nor `addis` has a record bit, because the word's low half is the immediate. So
// `addic_` writes cr0 every time and `addis` leaves it alone.
Handler ppc_opc_addic_, ppc_opc_addis, ppc_opc_addmex, ppc_opc_addzex;
// The subf forms compute rB - rA, or the immediate minus rA: the first source register is the one
// taken away.
Handler ppc_opc_subfx, ppc_opc_subfcx, ppc_opc_subfex, ppc_opc_subfic;
Handler ppc_opc_subfmex, ppc_opc_subfzex, ppc_opc_negx;
// One `mullwx` is enough for signed and unsigned factors, since the low 32 bits of the product
// agree. The high halves differ and need two handlers.
Handler ppc_opc_mulhwx, ppc_opc_mulhwux, ppc_opc_mulli, ppc_opc_mullwx, ppc_opc_divwx, ppc_opc_divwux;
Handler ppc_opc_cmp, ppc_opc_cmpi, ppc_opc_cmpl, ppc_opc_cmpli;
// From here on the logic, extend, rotate and shift handlers read rS and write rA, the reverse of
// the arithmetic ones, which write rD.
Handler ppc_opc_andx, ppc_opc_andcx, ppc_opc_andi_, ppc_opc_andis_, ppc_opc_eqvx;
Handler ppc_opc_nandx, ppc_opc_norx, ppc_opc_orx, ppc_opc_orcx, ppc_opc_ori;
Handler ppc_opc_oris, ppc_opc_xorx, ppc_opc_xori, ppc_opc_xoris;
Handler ppc_opc_cntlzwx, ppc_opc_extsbx, ppc_opc_extshx;
Handler ppc_opc_rlwimix, ppc_opc_rlwinmx, ppc_opc_rlwnmx, ppc_opc_slwx;
// The two algebraic right shifts also set XER[CA]; `srwx` and `slwx` leave it unchanged.
Handler ppc_opc_srawx, ppc_opc_srawix, ppc_opc_srwx;

// ppc_branch.cpp
Handler ppc_opc_bx, ppc_opc_bcx, ppc_opc_bcctrx, ppc_opc_bclrx, ppc_opc_tw, ppc_opc_twi;
Handler ppc_opc_crand, ppc_opc_crandc, ppc_opc_creqv, ppc_opc_crnand;
Handler ppc_opc_crnor, ppc_opc_cror, ppc_opc_crorc, ppc_opc_crxor;
// `mcrf` and `mtcrf` move whole four-bit fields, whereas the handlers above change a single bit.
Handler ppc_opc_mcrf, ppc_opc_mcrxr, ppc_opc_mfcr, ppc_opc_mtcrf;

// ppc_load_store.cpp
Handler ppc_opc_lbz, ppc_opc_lbzu, ppc_opc_lbzx, ppc_opc_lbzux;
Handler ppc_opc_lhz, ppc_opc_lhzu, ppc_opc_lhzx, ppc_opc_lhzux;
Handler ppc_opc_lha, ppc_opc_lhau, ppc_opc_lhax, ppc_opc_lhaux;
Handler ppc_opc_lwz, ppc_opc_lwzu, ppc_opc_lwzx, ppc_opc_lwzux;
Handler ppc_opc_stb, ppc_opc_stbu, ppc_opc_stbx, ppc_opc_stbux;
Handler ppc_opc_sth, ppc_opc_sthu, ppc_opc_sthx, ppc_opc_sthux;
Handler ppc_opc_stw, ppc_opc_stwu, ppc_opc_stwx, ppc_opc_stwux;
// ppc_dec.cpp calls the floating-point loads and stores straight from its tables, without the
// MSR[FP] test that it makes for opcodes 59 and 63.
Handler ppc_opc_lfs, ppc_opc_lfsu, ppc_opc_lfsx, ppc_opc_lfsux;
Handler ppc_opc_lfd, ppc_opc_lfdu, ppc_opc_lfdx, ppc_opc_lfdux;
Handler ppc_opc_stfs, ppc_opc_stfsu, ppc_opc_stfsx, ppc_opc_stfsux;
Handler ppc_opc_stfd, ppc_opc_stfdu, ppc_opc_stfdx, ppc_opc_stfdux;
Handler ppc_opc_lhbrx, ppc_opc_lwbrx, ppc_opc_sthbrx, ppc_opc_stwbrx, ppc_opc_stfiwx;
Handler ppc_opc_lmw, ppc_opc_stmw, ppc_opc_lswi, ppc_opc_lswx, ppc_opc_stswi, ppc_opc_stswx;
Handler ppc_opc_lwarx, ppc_opc_stwcx_, ppc_opc_dcbz;

// ppc_opc.cpp
Handler ppc_opc_mfmsr, ppc_opc_mtmsr, ppc_opc_rfi, ppc_opc_sc;
Handler ppc_opc_mfsr, ppc_opc_mfsrin, ppc_opc_mtsr, ppc_opc_mtsrin;
Handler ppc_opc_tlbia, ppc_opc_tlbie, ppc_opc_tlbsync;
Handler ppc_opc_dcbf, ppc_opc_dcbi, ppc_opc_dcbst, ppc_opc_dcbt, ppc_opc_dcbtst, ppc_opc_icbi;
Handler ppc_opc_eieio, ppc_opc_isync, ppc_opc_sync, ppc_opc_eciwx, ppc_opc_ecowx;
// These are decoded under opcode 63, so ppc_dec.cpp has tested MSR[FP] before it calls them.
Handler ppc_opc_mcrfs, ppc_opc_mffsx, ppc_opc_mtfsb0x, ppc_opc_mtfsb1x, ppc_opc_mtfsfx, ppc_opc_mtfsfix;

// ppc_spr.cpp
Handler ppc_opc_mfspr, ppc_opc_mtspr, ppc_opc_mftb;

// ppc_fpu.cpp
Handler ppc_opc_faddx, ppc_opc_faddsx, ppc_opc_fsubx, ppc_opc_fsubsx;
Handler ppc_opc_fmulx, ppc_opc_fmulsx, ppc_opc_fdivx, ppc_opc_fdivsx;
// The multiply-add forms have a third source, rC, in bits 21 to 25. That leaves only five bits of
// extended opcode to tell them apart.
Handler ppc_opc_fmaddx, ppc_opc_fmaddsx, ppc_opc_fmsubx, ppc_opc_fmsubsx;
Handler ppc_opc_fnmaddx, ppc_opc_fnmaddsx, ppc_opc_fnmsubx, ppc_opc_fnmsubsx;
Handler ppc_opc_frspx, ppc_opc_fctiwx, ppc_opc_fctiwzx, ppc_opc_fcmpo, ppc_opc_fcmpu;
Handler ppc_opc_fabsx, ppc_opc_fmrx, ppc_opc_fnabsx, ppc_opc_fnegx, ppc_opc_fselx;
Handler ppc_opc_fresx, ppc_opc_frsqrtex, ppc_opc_fsqrtx, ppc_opc_fsqrtsx;

} // namespace vexmir
