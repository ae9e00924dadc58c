/* The way from an external interrupt to handle_interrupt() and back. */

        .set    EXTERNAL_VECTOR, 0x500
        .set    DECREMENTER_VECTOR, 0x900
        .set    MSR_EE, 0x8000
        .set    MSR_TRANSLATED, 0x0030
        .set    FRAME, 80

        .text

/* Copies the two vectors into place (the loader maps page 0 one to one) and sets MSR[EE]. */
        .globl  enable_interrupts
enable_interrupts:
        lis     %r3, (external_vector - 4)@ha
        addi    %r3, %r3, (external_vector - 4)@l
        li      %r4, EXTERNAL_VECTOR - 4
        li      %r5, (decrementer_vector - external_vector) / 4
        mtctr   %r5
1:      lwzu    %r0, 4(%r3)
        stwu    %r0, 4(%r4)
        bdnz    1b
        lwz     %r0, 4(%r3)
        stw     %r0, DECREMENTER_VECTOR(0)
        sync
        isync
        mfmsr   %r3
        ori     %r3, %r3, MSR_EE
        mtmsr   %r3
        blr

/* A vector runs untranslated, where the program cannot be seen. This one parks the return state
   and "returns" to the entry below with translation on. */
external_vector:
        mtsprg  0, %r3
        mfsrr0  %r3
        mtsprg  1, %r3
        mfsrr1  %r3
        mtsprg  2, %r3
        lis     %r3, interrupt_entry@ha
        addi    %r3, %r3, interrupt_entry@l
        mtsrr0  %r3
        li      %r3, MSR_TRANSLATED
        mtsrr1  %r3
        mfsprg  %r3, 0
        rfi
decrementer_vector:
        rfi

/* Applies a load or store to every general register that a C function may change. */
        .macro  volatile_registers access
        .irp    n, 0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12
        \access %r\n, 8 + 4 * \n(%r1)
        .endr
        .endm

interrupt_entry:
        stwu    %r1, -FRAME(%r1)
        volatile_registers stw
        mflr    %r3
        mfctr   %r4
        mfcr    %r5
        mfxer   %r6
        stw     %r3, 64(%r1)
        stw     %r4, 68(%r1)
        stw     %r5, 72(%r1)
        stw     %r6, 76(%r1)

        bl      handle_interrupt

        lwz     %r3, 64(%r1)
        lwz     %r4, 68(%r1)
        lwz     %r5, 72(%r1)
        lwz     %r6, 76(%r1)
        mtlr    %r3
        mtctr   %r4
        mtcr    %r5
        mtxer   %r6
        mfsprg  %r3, 1
        mtsrr0  %r3
        mfsprg  %r3, 2
        mtsrr1  %r3
        volatile_registers lwz
        addi    %r1, %r1, FRAME
        rfi
