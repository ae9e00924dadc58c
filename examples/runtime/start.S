/* The entry point. The firmware has set up a stack and passes its client interface in r5. */

        .section .text.start, "ax"
        .globl  _start
_start:
        lis     %r9, of_entry@ha
        stw     %r5, of_entry@l(%r9)
        bl      main
1:      b       1b
