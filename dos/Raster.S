/* Runs and lines straight into the display memory (Raster.h). Called from the compiled code
   (32-bit calls, the first three arguments in EAX, EDX, ECX); 16-bit registers inside, so the
   upper halves the caller keeps are never touched. DS holds rasterTarget, ES the video memory. */
        .code16
        .section .text.raster, "ax"

T_SEGMENT = rasterTarget + 0
T_PLANES  = rasterTarget + 2
T_SHIFT   = rasterTarget + 3
T_PATTERN = rasterTarget + 4
T_FIRST   = rasterTarget + 6
T_LAST    = rasterTarget + 14
T_STEP    = rasterTarget + 22
T_MINOR   = rasterTarget + 24
T_BOTH    = rasterTarget + 26
T_COUNT   = rasterTarget + 28
T_ROWS    = rasterTarget + 30
GRAPHICS_INDEX = 0x3CE
BIT_MASK = 8

/* Pixels DX..CX of row AX. Changes AX, CX, DX, DI. */
span:
        pushw   %bx
        movw    %ax, %bx
        addw    %bx, %bx
        movw    T_ROWS(%bx), %di
        movw    %dx, %bx
        andw    $7, %bx
        movb    T_FIRST(%bx), %ah
        movw    %cx, %bx
        andw    $7, %bx
        movb    T_LAST(%bx), %al
        movw    %cx, %bx
        movb    T_SHIFT, %cl
        shrw    %cl, %bx
        shrw    %cl, %dx
        addw    %dx, %di
        subw    %dx, %bx                /* the bytes after the first */
        jnz     1f
        andb    %al, %ah                /* one byte: both edges in it */
1:      cmpb    $0, T_PLANES
        jne     3f
        movb    T_PATTERN, %dl
        movb    %es:(%di), %dh          /* byte ^ ((byte ^ pattern) & mask) */
        xorb    %dl, %dh
        andb    %ah, %dh
        xorb    %dh, %es:(%di)
        testw   %bx, %bx
        jz      2f
        addw    %bx, %di
        movb    %es:(%di), %dh
        xorb    %dl, %dh
        andb    %al, %dh
        xorb    %dh, %es:(%di)
        decw    %bx
        jz      2f
        movw    %bx, %cx
        subw    %bx, %di
        movb    %dl, %al
        cld
        rep stosb
2:      popw    %bx
        ret
        /* Planes: the bit mask picks the pixels; a read loads the latches, a write sets them. */
3:      movw    $GRAPHICS_INDEX, %dx
        movb    %al, %cl
        movb    $BIT_MASK, %al
        outw    %ax, %dx
        orb     %al, %es:(%di)
        testw   %bx, %bx
        jz      2b
        movb    %cl, %ah
        addw    %bx, %di
        outw    %ax, %dx
        orb     %al, %es:(%di)
        decw    %bx
        jz      2b
        movb    $0xFF, %ah
        outw    %ax, %dx
        movw    %bx, %cx
        subw    %bx, %di
        cld
        rep stosb
        jmp     2b

/* Pixel SI of row BP. Changes AX, BX, CX, DI. */
pixel:
        movw    %bp, %bx
        addw    %bx, %bx
        movw    T_ROWS(%bx), %di
        movw    %si, %bx
        andw    $7, %bx
        movb    T_FIRST(%bx), %ah
        andb    T_LAST(%bx), %ah
        movw    %si, %bx
        movb    T_SHIFT, %cl
        shrw    %cl, %bx
        addw    %bx, %di
        cmpb    $0, T_PLANES
        jne     1f
        movb    %es:(%di), %al
        xorb    T_PATTERN, %al
        andb    %ah, %al
        xorb    %al, %es:(%di)
        ret
1:      pushw   %dx
        movw    $GRAPHICS_INDEX, %dx
        movb    $BIT_MASK, %al
        outw    %ax, %dx
        orb     %al, %es:(%di)
        popw    %dx
        ret

        .globl  RasterSpan
RasterSpan:
        pushw   %di
        pushw   %es
        movw    T_SEGMENT, %es
        call    span
        popw    %es
        popw    %di
        retl

/* AX = x0, DX = y0, CX = x1, y1 on the stack. Bresenham's steps from the left end: a flatter
   line a run a row, a steeper one a pixel a row. */
        .globl  RasterLine
RasterLine:
        pushw   %bp
        pushw   %si
        pushw   %di
        pushw   %bx
        pushw   %es
        movw    %sp, %bp
        movw    14(%bp), %bx            /* y1, beyond the five words and the return address */
        movw    T_SEGMENT, %es
        movw    %ax, %si                /* x */
        movw    %dx, %bp                /* y */
        subw    %dx, %bx                /* deltaY */
        movw    $1, %di
        jge     1f
        negw    %bx
        negw    %di
1:      movw    %di, T_STEP
        subw    %ax, %cx                /* deltaX */
        cmpw    %bx, %cx
        jl      steep
        addw    %bx, %bx
        movw    %bx, T_MINOR            /* 2 deltaY */
        movw    %bx, %dx
        subw    %cx, %dx
        subw    %cx, %dx
        movw    %dx, T_BOTH             /* 2 deltaY - 2 deltaX */
        subw    %cx, %bx                /* error: 2 deltaY - deltaX */
        addw    %si, %cx
        movw    %cx, T_COUNT            /* the last x */
        movw    %si, %di                /* the row's first x */
2:      cmpw    T_COUNT, %si
        je      4f
        testw   %bx, %bx
        jge     3f
        addw    T_MINOR, %bx
        incw    %si
        jmp     2b
3:      pushw   %di
        movw    %bp, %ax
        movw    %di, %dx
        movw    %si, %cx
        call    span
        popw    %di
        addw    T_STEP, %bp
        addw    T_BOTH, %bx
        incw    %si
        movw    %si, %di
        jmp     2b
4:      movw    %bp, %ax
        movw    %di, %dx
        movw    %si, %cx
        call    span
        jmp     done
steep:
        movw    %bx, T_COUNT
        addw    %cx, %cx
        movw    %cx, T_MINOR            /* 2 deltaX */
        movw    %cx, %dx
        subw    %bx, %dx                /* error: 2 deltaX - deltaY */
        subw    %bx, %cx
        subw    %bx, %cx
        movw    %cx, T_BOTH             /* 2 deltaX - 2 deltaY */
5:      call    pixel
        decw    T_COUNT
        js      done
        testw   %dx, %dx
        jl      6f
        incw    %si
        addw    T_BOTH, %dx
        jmp     7f
6:      addw    T_MINOR, %dx
7:      addw    T_STEP, %bp
        jmp     5b
done:
        popw    %es
        popw    %bx
        popw    %di
        popw    %si
        popw    %bp
        retl
        .section .note.GNU-stack, "", @progbits
