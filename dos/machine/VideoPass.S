/* One march element over video memory (VideoPass.h). Called from the compiled code (a 32-bit
   call); 16-bit registers inside, so the upper halves the caller keeps are never touched. DS
   holds videoPass and the mask, ES the video memory; BP steps DI (and SI) by +1 or -1. */
        .code16
        .section .text.videopass, "ax"

P_SEGMENT = videoPass + 0
P_OFFSET  = videoPass + 2
P_COUNT   = videoPass + 4
P_EXPECT  = videoPass + 6
P_STORE   = videoPass + 7
P_FLAGS   = videoPass + 8
P_DIFFERS = videoPass + 9
P_MASK    = videoPass + 10
P_DONE    = videoPass + 12
P_FOUND   = videoPass + 14
PASS_READ  = 1
PASS_WRITE = 2
PASS_DOWN  = 4

        .globl  VideoPassRun
VideoPassRun:
        pushw   %es
        pushw   %si
        pushw   %di
        pushw   %bx
        pushw   %bp
        movw    P_SEGMENT, %es
        movw    P_OFFSET, %di
        movw    P_COUNT, %cx
        movw    P_MASK, %si
        movb    P_FLAGS, %bh
        movb    P_EXPECT, %al
        movb    P_STORE, %ah
        movb    $0, P_DIFFERS
        movw    $1, %bp
        testb   $PASS_DOWN, %bh
        jz      chosen
        /* Downwards: from the pass's top byte, the string instructions backwards too. */
        movw    $-1, %bp
        addw    %cx, %di
        decw    %di
        testw   %si, %si
        jz      1f
        addw    %cx, %si
        decw    %si
1:      std
chosen:
        testw   %si, %si
        jnz     masked
        movb    %bh, %bl
        andb    $PASS_READ | PASS_WRITE, %bl
        cmpb    $PASS_WRITE, %bl
        je      writeOnly
        cmpb    $PASS_READ, %bl
        je      readOnly

/* Read, compare, write: five instructions a byte. */
readWrite:
        cmpb    %al, %es:(%di)
        jne     readWriteMiss
        movb    %ah, %es:(%di)
        addw    %bp, %di
        loop    readWrite
        jmp     whole
readWriteMiss:
        movb    %es:(%di), %dl
        movb    %dl, P_FOUND
        movb    %ah, %es:(%di)
        jmp     differs

writeOnly:
        movb    %ah, %al
        rep stosb
        jmp     whole

readOnly:
        repe scasb
        je      whole
        /* SCASB has passed the byte that differed, and counted it. */
        subw    %bp, %di
        incw    %cx
        movb    %es:(%di), %dl
        movb    %dl, P_FOUND
        jmp     differs

/* The progress line's bytes: each XORed with its byte of the mask. */
masked:
        movb    (%si), %bl
        testb   $PASS_READ, %bh
        jz      maskedWrite
        movb    %es:(%di), %dl
        xorb    %bl, %dl
        cmpb    %al, %dl
        jne     maskedMiss
maskedWrite:
        testb   $PASS_WRITE, %bh
        jz      maskedNext
        movb    %ah, %dl
        xorb    %bl, %dl
        movb    %dl, %es:(%di)
maskedNext:
        addw    %bp, %di
        addw    %bp, %si
        loop    masked
        jmp     whole
maskedMiss:
        movb    %es:(%di), %dl
        movb    %dl, P_FOUND
        testb   $PASS_WRITE, %bh
        jz      differs
        movb    %ah, %dl
        xorb    %bl, %dl
        movb    %dl, %es:(%di)

/* CX: the bytes left, the one that differed among them. */
differs:
        movb    $1, P_DIFFERS
        movw    P_COUNT, %dx
        subw    %cx, %dx
        movw    %dx, P_DONE
        jmp     out
whole:
        movw    P_COUNT, %dx
        movw    %dx, P_DONE
out:    cld
        popw    %bp
        popw    %bx
        popw    %di
        popw    %si
        popw    %es
        retl
        .section .note.GNU-stack, "", @progbits
