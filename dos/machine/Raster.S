/* Runs and lines straight into the display memory (Raster.h). Called from the compiled code
   (32-bit calls, the first three arguments in EAX, EDX, ECX); 16-bit registers inside, so the
   upper halves the caller keeps are never touched. DS holds rasterTarget, ES the video memory,
   GS the scratch segment with the rows' offsets. */
        .code16
        .section .text.raster, "ax"

#include "dos/machine/Raster.inc"

/* Pixels DX..CX of row AX. Changes AX, CX, DX, DI. The fill paints two bits a pixel with it. */
        .globl  rasterSpanRow
rasterSpanRow:
        pushw   %bx
        movw    %ax, %bx
        addw    %bx, %bx
        movw    %gs:ScratchRasterRows(%bx), %di
        movw    %dx, %bx
        andw    $7, %bx
        movb    Target.First(%bx), %ah
        movw    %cx, %bx
        andw    $7, %bx
        movb    Target.Last(%bx), %al
        movw    %cx, %bx
        movb    Target.Shift, %cl
        shrw    %cl, %bx
        shrw    %cl, %dx
        addw    %dx, %di
        subw    %dx, %bx                /* the bytes after the first */
        jnz     1f
        andb    %al, %ah                /* one byte: both edges in it */
1:      cmpb    $0, Target.Planes
        jne     3f
        movb    Target.Pattern, %dl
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
3:      movw    $kGraphicsIndex, %dx
        movb    %al, %cl
        movb    $kBitMask, %al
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

        .globl  RasterSpan
RasterSpan:
        pushw   %di
        pushw   %es
        movw    Target.Segment, %es
        movw    %cs:scratchSegment, %gs
        call    rasterSpanRow
        popw    %es
        popw    %di
        retl

/* The bits CL of byte SI of the row at BX. */
.macro PAINT_MEMORY
        movb    %es:(%bx,%si), %al
        xorb    Target.Pattern, %al
        andb    %cl, %al
        xorb    %al, %es:(%bx,%si)
.endm
.macro PAINT_PLANES
        movb    %cl, %ah
        movb    $kBitMask, %al
        outw    %ax, %dx
        orb     %al, %es:(%bx,%si)
.endm
/* A flatter line's pixels from the one in CH of byte SI, row BP at BX; error DI, Target.LineCount
   pixels after it; a pixel's bits \bits wide. */
.macro FLAT paint, bits
flatPixel\@:
        orb     %ch, %cl
        decw    Target.LineCount
        js      flatEnd\@
        testw   %di, %di
        jge     flatRow\@
        addw    Target.LineMinor, %di
flatStep\@:
        rorb    $\bits, %ch
        jnc     flatPixel\@
        \paint
        xorb    %cl, %cl
        incw    %si
        jmp     flatPixel\@
flatRow\@:
        \paint
        xorb    %cl, %cl
        addw    Target.LineStep, %bp
        movw    %bp, %bx
        addw    %bx, %bx
        movw    %gs:ScratchRasterRows(%bx), %bx
        addw    Target.LineBoth, %di
        jmp     flatStep\@
flatEnd\@:
        \paint
        jmp     done
.endm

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
        movw    Target.Segment, %es
        movw    %cs:scratchSegment, %gs
        movw    %ax, %si                /* x */
        movw    %dx, %bp                /* y */
        subw    %dx, %bx                /* deltaY */
        movw    $1, %di
        jge     1f
        negw    %bx
        negw    %di
1:      movw    %di, Target.LineStep
        subw    %ax, %cx                /* deltaX */
        cmpw    %bx, %cx
        jl      steep
        addw    %bx, %bx
        movw    %bx, Target.LineMinor   /* 2 deltaY */
        movw    %bx, %dx
        subw    %cx, %dx
        subw    %cx, %dx
        movw    %dx, Target.LineBoth    /* 2 deltaY - 2 deltaX */
        subw    %cx, %bx                /* error: 2 deltaY - deltaX */
        movw    %cx, Target.LineCount   /* the pixels after the first */
        movw    %bx, %di                /* error */
        /* A pixel at a time, the row's bits gathered a byte at a time and written when the row or
           the byte ends. */
        movw    %si, %bx
        andw    $7, %bx
        movb    Target.First(%bx), %ch
        andb    Target.Last(%bx), %ch   /* the pixel's bits */
        xorb    %cl, %cl                /* the row's bits in this byte so far */
        movb    Target.Shift, %al
        movw    %cx, %dx
        movb    %al, %cl
        shrw    %cl, %si                /* x's byte */
        movw    %dx, %cx
        movw    %bp, %bx
        addw    %bx, %bx
        movw    %gs:ScratchRasterRows(%bx), %bx
        cmpb    $0, Target.Planes
        jne     1f
        cmpb    $2, %al
        je      2f
        FLAT    PAINT_MEMORY, 1
2:      FLAT    PAINT_MEMORY, 2
1:      movw    $kGraphicsIndex, %dx
        FLAT    PAINT_PLANES, 1
steep:
        /* A pixel a row, the row's offset looked up and the pixel's bits moved along as x grows. */
        movw    %bx, Target.LineCount
        addw    %cx, %cx
        movw    %cx, Target.LineMinor   /* 2 deltaX */
        movw    %cx, %dx
        subw    %bx, %dx                /* error: 2 deltaX - deltaY */
        subw    %bx, %cx
        subw    %bx, %cx
        movw    %cx, Target.LineBoth    /* 2 deltaX - 2 deltaY */
        movw    %si, %bx
        andw    $7, %bx
        movb    Target.First(%bx), %ah
        andb    Target.Last(%bx), %ah
        movb    Target.Shift, %cl
        shrw    %cl, %si                /* x's byte */
        cmpb    $0, Target.Planes
        jne     8f
        negb    %cl
        addb    $4, %cl                 /* a pixel's bits: 1 or 2 */
        movb    Target.Pattern, %ch
5:      movw    %bp, %bx
        addw    %bx, %bx
        movw    %gs:ScratchRasterRows(%bx), %bx
        movb    %es:(%bx,%si), %al
        xorb    %ch, %al
        andb    %ah, %al
        xorb    %al, %es:(%bx,%si)
        decw    Target.LineCount
        js      done
        testw   %dx, %dx
        jl      6f
        addw    Target.LineBoth, %dx
        rorb    %cl, %ah
        adcw    $0, %si
        addw    Target.LineStep, %bp
        jmp     5b
6:      addw    Target.LineMinor, %dx
        addw    Target.LineStep, %bp
        jmp     5b
8:      movw    %dx, %cx
        movw    $kGraphicsIndex, %dx
        movb    $kBitMask, %al
9:      movw    %bp, %bx
        addw    %bx, %bx
        movw    %gs:ScratchRasterRows(%bx), %bx
        outw    %ax, %dx
        orb     %al, %es:(%bx,%si)
        decw    Target.LineCount
        js      done
        testw   %cx, %cx
        jl      10f
        addw    Target.LineBoth, %cx
        rorb    $1, %ah
        adcw    $0, %si
        addw    Target.LineStep, %bp
        jmp     9b
10:     addw    Target.LineMinor, %cx
        addw    Target.LineStep, %bp
        jmp     9b
done:
        popw    %es
        popw    %bx
        popw    %di
        popw    %si
        popw    %bp
        retl

        .section .note.GNU-stack, "", @progbits
