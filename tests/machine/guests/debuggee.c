// A few instructions at fixed addresses, right behind the start-up code, for the debugger to work on.
__asm__("        .section .text.start, \"ax\"\n"
        "        .globl  main\n"
        "main:   li      %r3, 5\n"          // 01000010
        "        .long   0\n"               // 01000014
        "        bl      twice\n"           // 01000018
        "        bl      twice\n"           // 0100001c
        "        mr      %r4, %r3\n"        // 01000020
        "        fadd    %f2, %f1, %f1\n"   // 01000024
        "done:   b       done\n"            // 01000028
        "twice:  add     %r3, %r3, %r3\n"   // 0100002c
        "        blr\n"                     // 01000030
        "        .asciz  \"Hello there\"\n" // 01000034
        "        .previous\n");
