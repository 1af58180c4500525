/* Runs and lines straight into the display memory (Raster.h). Called from the compiled code
   (32-bit calls, the first three arguments in EAX, EDX, ECX); 16-bit registers inside, so the
   upper halves the caller keeps are never touched. DS holds rasterTarget, ES the video memory,
   GS the scratch segment with the rows' offsets. */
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
T_WIDTH   = rasterTarget + 30
F_ROW     = rasterTarget + 32
F_LEFT    = rasterTarget + 34
F_RIGHT   = rasterTarget + 36
F_Y       = rasterTarget + 38
F_RUNS    = rasterTarget + 40
F_END     = rasterTarget + 42
F_RUNL    = rasterTarget + 44
F_RUNR    = rasterTarget + 46
F_BLOCKED = rasterTarget + 48           /* FillRows: the offsets' low words */
F_ROWREAD = rasterTarget + 52
F_STACK   = rasterTarget + 56
F_PENDING = rasterTarget + 60
F_CAPACITY = rasterTarget + 62
F_TOP     = rasterTarget + 64
F_BOTTOM  = rasterTarget + 66
F_BORDER  = rasterTarget + 69
F_FULL    = rasterTarget + 70
T_HEIGHT  = rasterTarget + 72
F_ROWBYTES = rasterTarget + 74
F_RUNY    = rasterTarget + 76
T_COMPAREPLANES = rasterTarget + 78
T_COMPARECOLOUR = rasterTarget + 79
T_ROWS    = 0x2D60                     /* in the scratch segment: kScratchRasterRows */
GRAPHICS_INDEX = 0x3CE
COLOUR_COMPARE = 2
GRAPHICS_MODE = 5
COLOUR_DONT_CARE = 7
READ_MAP_SELECT = 4
BIT_MASK = 8
READ_MODE_COMPARE = 8

/* Pixels DX..CX of row AX. Changes AX, CX, DX, DI. */
span:
        pushw   %bx
        movw    %ax, %bx
        addw    %bx, %bx
        movw    %gs:T_ROWS(%bx), %di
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

        .globl  RasterSpan
RasterSpan:
        pushw   %di
        pushw   %es
        movw    T_SEGMENT, %es
        movw    %cs:scratchSegment, %gs
        call    span
        popw    %es
        popw    %di
        retl

/* The bits CL of byte SI of the row at BX. */
.macro PAINT_MEMORY
        movb    %es:(%bx,%si), %al
        xorb    T_PATTERN, %al
        andb    %cl, %al
        xorb    %al, %es:(%bx,%si)
.endm
.macro PAINT_PLANES
        movb    %cl, %ah
        movb    $BIT_MASK, %al
        outw    %ax, %dx
        orb     %al, %es:(%bx,%si)
.endm
/* A flatter line's pixels from the one in CH of byte SI, row BP at BX; error DI, T_COUNT pixels
   after it; a pixel's bits \bits wide. */
.macro FLAT paint, bits
3:      orb     %ch, %cl
        decw    T_COUNT
        js      6f
        testw   %di, %di
        jge     5f
        addw    T_MINOR, %di
4:      rorb    $\bits, %ch
        jnc     3b
        \paint
        xorb    %cl, %cl
        incw    %si
        jmp     3b
5:      \paint
        xorb    %cl, %cl
        addw    T_STEP, %bp
        movw    %bp, %bx
        addw    %bx, %bx
        movw    %gs:T_ROWS(%bx), %bx
        addw    T_BOTH, %di
        jmp     4b
6:      \paint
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
        movw    T_SEGMENT, %es
        movw    %cs:scratchSegment, %gs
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
        movw    %cx, T_COUNT            /* the pixels after the first */
        movw    %bx, %di                /* error */
        /* A pixel at a time, the row's bits gathered a byte at a time and written when the row or
           the byte ends. */
        movw    %si, %bx
        andw    $7, %bx
        movb    T_FIRST(%bx), %ch
        andb    T_LAST(%bx), %ch        /* the pixel's bits */
        xorb    %cl, %cl                /* the row's bits in this byte so far */
        movb    T_SHIFT, %al
        movw    %cx, %dx
        movb    %al, %cl
        shrw    %cl, %si                /* x's byte */
        movw    %dx, %cx
        movw    %bp, %bx
        addw    %bx, %bx
        movw    %gs:T_ROWS(%bx), %bx
        cmpb    $0, T_PLANES
        jne     1f
        cmpb    $2, %al
        je      2f
        FLAT    PAINT_MEMORY, 1
2:      FLAT    PAINT_MEMORY, 2
1:      movw    $GRAPHICS_INDEX, %dx
        FLAT    PAINT_PLANES, 1
steep:
        /* A pixel a row, the row's offset looked up and the pixel's bits moved along as x grows. */
        movw    %bx, T_COUNT
        addw    %cx, %cx
        movw    %cx, T_MINOR            /* 2 deltaX */
        movw    %cx, %dx
        subw    %bx, %dx                /* error: 2 deltaX - deltaY */
        subw    %bx, %cx
        subw    %bx, %cx
        movw    %cx, T_BOTH             /* 2 deltaX - 2 deltaY */
        movw    %si, %bx
        andw    $7, %bx
        movb    T_FIRST(%bx), %ah
        andb    T_LAST(%bx), %ah
        movb    T_SHIFT, %cl
        shrw    %cl, %si                /* x's byte */
        cmpb    $0, T_PLANES
        jne     8f
        negb    %cl
        addb    $4, %cl                 /* a pixel's bits: 1 or 2 */
        movb    T_PATTERN, %ch
5:      movw    %bp, %bx
        addw    %bx, %bx
        movw    %gs:T_ROWS(%bx), %bx
        movb    %es:(%bx,%si), %al
        xorb    %ch, %al
        andb    %ah, %al
        xorb    %al, %es:(%bx,%si)
        decw    T_COUNT
        js      done
        testw   %dx, %dx
        jl      6f
        addw    T_BOTH, %dx
        rorb    %cl, %ah
        adcw    $0, %si
        addw    T_STEP, %bp
        jmp     5b
6:      addw    T_MINOR, %dx
        addw    T_STEP, %bp
        jmp     5b
8:      movw    %dx, %cx
        movw    $GRAPHICS_INDEX, %dx
        movb    $BIT_MASK, %al
9:      movw    %bp, %bx
        addw    %bx, %bx
        movw    %gs:T_ROWS(%bx), %bx
        outw    %ax, %dx
        orb     %al, %es:(%bx,%si)
        decw    T_COUNT
        js      done
        testw   %cx, %cx
        jl      10f
        addw    T_BOTH, %cx
        rorb    $1, %ah
        adcw    $0, %si
        addw    T_STEP, %bp
        jmp     9b
10:     addw    T_MINOR, %cx
        addw    T_STEP, %bp
        jmp     9b
done:
        popw    %es
        popw    %bx
        popw    %di
        popw    %si
        popw    %bp
        retl

/* The fill's bitmap: pixel x in bit 7 - x % 8 of byte x / 8, set where the fill may not go. In
   the fill ES is DS, so that string steps pass its whole bytes; the direction flag is clear. */

/* The first free pixel from SI on, in SI; to \none when there is none up to F_RIGHT. Changes
   AX, BX, CX, DI. */
.macro NEXT_FREE none
        movw    F_RIGHT, %cx
        cmpw    %cx, %si
        jg      \none
        movw    %si, %bx
        shrw    $3, %bx
        shrw    $3, %cx
        subw    %bx, %cx                /* the whole bytes after the first */
        addw    F_ROW, %bx
        movw    %si, %di
        andw    $7, %di
        movb    (%bx), %al
        notb    %al
        andb    bitsFrom(%di), %al
        jnz     nextFreeAt\@
        testw   %cx, %cx
        jz      \none
        leaw    1(%bx), %di
        movb    $0xFF, %al
        repe scasb
        je      \none
        leaw    -1(%di), %bx
        movb    (%bx), %al
        notb    %al
nextFreeAt\@:
        subw    F_ROW, %bx
        shlw    $3, %bx
        xorb    %ah, %ah
        bsrw    %ax, %cx
        leaw    7(%bx), %si
        subw    %cx, %si
        cmpw    F_RIGHT, %si
        jg      \none
.endm

/* The first pixel of the free run through SI, in DX. Changes AX, BX, CX, DI. */
.macro FREE_LEFT
        movw    %si, %dx
        decw    %dx
        js      freeLeftNone\@
        movw    %dx, %bx
        shrw    $3, %bx
        movw    %bx, %cx                /* the whole bytes before the first */
        addw    F_ROW, %bx
        movw    %dx, %di
        andw    $7, %di
        movb    (%bx), %al
        andb    bitsBefore(%di), %al
        jnz     freeLeftAt\@
        jcxz    freeLeftNone\@
        leaw    -1(%bx), %di
        std
        repe scasb                      /* AL is 0 */
        cld
        je      freeLeftNone\@
        leaw    1(%di), %bx
        movb    (%bx), %al
freeLeftAt\@:
        subw    F_ROW, %bx
        shlw    $3, %bx
        xorb    %ah, %ah
        bsfw    %ax, %cx
        leaw    8(%bx), %dx
        subw    %cx, %dx
        jmp     freeLeftEnd\@
freeLeftNone\@:
        xorw    %dx, %dx
freeLeftEnd\@:
.endm

/* The last pixel of the free run through SI, in DX. Changes AX, BX, CX, DI. */
.macro FREE_RIGHT
        movw    %si, %dx
        incw    %dx
        movw    T_WIDTH, %cx
        cmpw    %cx, %dx
        jge     freeRightNone\@
        decw    %cx
        shrw    $3, %cx
        movw    %dx, %bx
        shrw    $3, %bx
        subw    %bx, %cx                /* the whole bytes after the first */
        addw    F_ROW, %bx
        movw    %dx, %di
        andw    $7, %di
        movb    (%bx), %al
        andb    bitsFrom(%di), %al
        jnz     freeRightAt\@
        jcxz    freeRightNone\@
        leaw    1(%bx), %di
        repe scasb                      /* AL is 0 */
        je      freeRightNone\@
        leaw    -1(%di), %bx
        movb    (%bx), %al
freeRightAt\@:
        subw    F_ROW, %bx
        shlw    $3, %bx
        xorb    %ah, %ah
        bsrw    %ax, %cx
        leaw    7(%bx), %dx
        subw    %cx, %dx
        cmpw    T_WIDTH, %dx
        jl      freeRightEnd\@
freeRightNone\@:
        movw    T_WIDTH, %dx
freeRightEnd\@:
        decw    %dx
.endm

/* Pixels DX..CX as bytes: AH the first byte's mask, AL the last's, DX and CX their byte columns.
   Changes BX. */
.macro EDGE_BYTES
        movw    %dx, %bx
        andw    $7, %bx
        movb    bitsFrom(%bx), %ah
        movw    %cx, %bx
        andw    $7, %bx
        movb    bitsBefore(%bx), %al
        shrw    $3, %dx
        shrw    $3, %cx
.endm

/* Sets pixels DX..CX in the bitmap. Changes AX, BX, CX, DX, DI. */
.macro MARK
        EDGE_BYTES
        movw    %dx, %bx
        addw    F_ROW, %bx
        subw    %dx, %cx
        jnz     markBytes\@
        andb    %al, %ah
        orb     %ah, (%bx)
        jmp     markEnd\@
markBytes\@:
        orb     %ah, (%bx)
        addw    %cx, %bx
        orb     %al, (%bx)
        decw    %cx
        jz      markEnd\@
        movw    %bx, %di
        subw    %cx, %di
        movb    $0xFF, %al
        rep stosb
markEnd\@:
.endm

/* Row AX as the bitmap has it, into F_ROW: a set bit where the pixel has the border colour.
   The display memory is FS, ES is DS. Changes AX, BX, CX, DX, SI, DI. */
matchRow:
        movw    %ax, %bx
        addw    %bx, %bx
        movw    %gs:T_ROWS(%bx), %si
        movw    F_ROW, %di
        movw    F_ROWBYTES, %cx
        cmpb    $2, T_SHIFT
        je      4f
        cmpb    $2, T_PLANES
        je      7f
        /* A string move; planes give the colour compare, eight pixels a byte (read mode 1 is
           set for the whole fill). */
        movw    %cx, %ax
        shrw    $2, %cx
        rep movsl %fs:(%si), %es:(%di)  /* four bytes a step, then the rest */
        movw    %ax, %cx
        andw    $3, %cx
        rep movsb %fs:(%si), %es:(%di)
        cmpb    $0, T_PLANES
        jne     3f
        /* One bit a pixel: colour 0 is the clear bits. */
2:      testb   $1, F_BORDER
        jnz     3f
        movw    F_ROW, %di
        movw    F_ROWBYTES, %cx
5:      notb    (%di)
        incw    %di
        loop    5b
3:      ret
        /* Two bits a pixel: each video byte's four pixels as a nibble. */
4:      movb    F_BORDER, %dl
        andb    $3, %dl
        movb    %dl, %al
        shlb    $2, %dl
        orb     %al, %dl
        movb    %dl, %al
        shlb    $4, %dl
        orb     %al, %dl                /* the border colour in all four pixels */
        movb    %dl, %dh
        movw    $rasterPairsMatch, %bx
6:      movw    %fs:(%si), %ax          /* two bytes, eight pixels */
        xorw    %dx, %ax
        xlatb
        xchgb   %al, %ah
        xlatb
        shlb    $4, %ah
        orb     %ah, %al
        movb    %al, (%di)
        incw    %di
        addw    $2, %si
        loop    6b
        ret
        /* Chained planes: read map 0 holds each pixel's bit 0 (plane 0 at even bytes, plane 1
           at odd ones), read map 2 bit 1. The colour compare cannot serve there: its latches
           hold an even and an odd byte at once. The map whose bit the border has set is copied
           first, as it is (border 0: map 0, turned over), then the other one combined in. */
7:      movw    $GRAPHICS_INDEX, %dx
        movb    F_BORDER, %bl
        andb    $3, %bl
        xorb    %ah, %ah
        cmpb    $2, %bl
        jne     8f
        movb    $2, %ah
8:      movb    $READ_MAP_SELECT, %al
        outw    %ax, %dx
        movb    %ah, %bh
        shrw    $2, %cx
        rep movsl %fs:(%si), %es:(%di)
        subw    F_ROWBYTES, %si
        movw    F_ROW, %di
        movw    F_ROWBYTES, %cx
        testb   %bl, %bl
        jnz     10f
        shrw    $2, %cx
9:      notl    (%di)
        addw    $4, %di
        loop    9b
        movw    F_ROW, %di
        movw    F_ROWBYTES, %cx
10:     movb    %bh, %ah
        xorb    $2, %ah
        movb    $READ_MAP_SELECT, %al
        outw    %ax, %dx
        shrw    $4, %cx                 /* 16 bytes a step: both modes are 640 pixels wide */
        cmpb    $3, %bl
        je      13f
        /* Flipped where the border's bit of the other map is clear: all but border 3. */
        movl    $-1, %edx
12:
        .irp    at, 0, 4, 8, 12
        movl    %fs:\at(%si), %eax
        xorl    %edx, %eax
        andl    %eax, \at(%di)
        .endr
        addw    $16, %si
        addw    $16, %di
        loop    12b
        ret
13:
        .irp    at, 0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44, 48, 52, 56, 60, 64, 68, 72, 76
        movl    %fs:\at(%si), %eax
        andl    %eax, \at(%di)
        .endr
        ret

/* Eight pixels a byte: the bitmap's bytes are the display memory's, so pixels DX..CX of row F_Y
   are painted and set in the bitmap with the same edges. FS holds the video memory. Changes AX,
   BX, CX, DX, SI, DI, BP. */
.macro PAINT_BYTE_MEMORY                /* the bits AH of byte DI */
        movb    %fs:(%di), %al
        xorb    T_PATTERN, %al
        andb    %ah, %al
        xorb    %al, %fs:(%di)
.endm
.macro PAINT_BYTE_PLANES
        movb    $BIT_MASK, %al
        movw    $GRAPHICS_INDEX, %dx
        outw    %ax, %dx
        orb     %al, %fs:(%di)
.endm
.macro PAINT_MIDDLE_MEMORY              /* AL for the whole bytes */
        movb    T_PATTERN, %al
.endm
.macro PAINT_MIDDLE_PLANES
        movw    $0xFF00 | BIT_MASK, %ax
        movw    $GRAPHICS_INDEX, %dx
        outw    %ax, %dx
.endm
.macro PAINT_MARK byte, middle
        EDGE_BYTES
        movw    F_Y, %di
        addw    %di, %di
        movw    %gs:T_ROWS(%di), %di
        addw    %dx, %di
        movw    %dx, %bx
        addw    F_ROW, %bx
        subw    %dx, %cx                /* the bytes after the first */
        jnz     paintBytes\@
        andb    %al, %ah
        orb     %ah, (%bx)
        \byte
        jmp     paintEnd\@
paintBytes\@:
        movw    %ax, %bp
        orb     %ah, (%bx)
        \byte
        addw    %cx, %bx
        addw    %cx, %di
        movw    %bp, %ax
        orb     %al, (%bx)
        movb    %al, %ah
        \byte
        decw    %cx
        jz      paintEnd\@
        subw    %cx, %bx
        subw    %cx, %di
        movw    %cx, %bp
        movw    %di, %si
        movw    %bx, %di
        movb    $0xFF, %al
        rep stosb                       /* the bitmap's */
        movw    %bp, %cx
        movw    %si, %di
        \middle
        movw    %fs, %si
        movw    %si, %es
        rep stosb                       /* the display memory's */
        pushw   %ds
        popw    %es
paintEnd\@:
.endm

/* The fill's step into row AX from the run taken, above it or below: the row's border read the
   first time, then its free runs. A row above the run can only move the top, one below only the
   bottom. */
fillAbove:
        cmpw    T_HEIGHT, %ax
        jae     fillNone                /* row -1 is 0xFFFF */
        cmpw    F_TOP, %ax
        jge     fillRow
        movw    %ax, F_TOP
        jmp     fillRow
fillBelow:
        cmpw    T_HEIGHT, %ax
        jae     fillNone
        cmpw    F_BOTTOM, %ax
        jle     fillRow
        movw    %ax, F_BOTTOM
fillRow:
        movw    %ax, F_Y
        movw    %ax, %dx
        imulw   F_ROWBYTES, %dx
        addw    F_BLOCKED, %dx
        movw    %dx, F_ROW
        movw    F_ROWREAD, %bx
        btsw    %ax, (%bx)              /* bit y % 8 of byte y / 8 */
        jc      fillRuns
        call    matchRow
/* Every free run of row F_Y that has a pixel in F_LEFT..F_RIGHT: grown to its ends, painted,
   set in the bitmap and appended at F_RUNS below F_END; F_FULL when one more was painted
   with no room left. Changes AX, BX, CX, DX, SI, DI and BP. */
fillRuns:
        movw    F_LEFT, %si
        NEXT_FREE fillNone
        movw    %si, %dx
        cmpw    F_LEFT, %si
        jne     1f
        FREE_LEFT                       /* only a run at the range's start may begin before it */
1:      movw    %dx, F_RUNL
        FREE_RIGHT
        movw    %dx, F_RUNR
        movw    %dx, %cx
        movw    F_RUNL, %dx
        cmpb    $0, T_PLANES
        jne     4f
        cmpb    $3, T_SHIFT
        jne     5f
        PAINT_MARK PAINT_BYTE_MEMORY, PAINT_MIDDLE_MEMORY
        jmp     6f
4:      PAINT_MARK PAINT_BYTE_PLANES, PAINT_MIDDLE_PLANES
        jmp     6f
5:      movw    F_Y, %ax
        movw    T_SEGMENT, %es
        call    span
        pushw   %ds
        popw    %es
        movw    F_RUNL, %dx
        movw    F_RUNR, %cx
        MARK
6:      movw    F_RUNS, %bx
        cmpw    F_END, %bx
        jae     2f
        movw    F_Y, %ax
        movw    %ax, (%bx)
        movw    F_RUNL, %ax
        movw    %ax, 2(%bx)
        movw    F_RUNR, %si
        movw    %si, 4(%bx)
        addw    $6, %bx
        movw    %bx, F_RUNS
        incw    %si
        NEXT_FREE fillNone
        movw    %si, %dx                /* the pixels before it are blocked: the run begins there */
        jmp     1b
2:      movb    $1, F_FULL
        popw    %ax                     /* RasterFill's call: straight to its end */
        jmp     fillEnd
fillNone:
        ret

/* Machine::RunFill: runs taken from the top of the pending ones, the rows above and below each,
   until none is left or one had no room. F_RUNS is the top, F_END the end of the room; the count
   left is worked out at the end. */
        .globl  RasterFill
RasterFill:
        pushw   %bp
        pushw   %si
        pushw   %di
        pushw   %bx
        pushw   %es
        pushw   %fs
        pushw   %ds
        popw    %es
        movw    T_SEGMENT, %fs
        cld
        movw    %cs:scratchSegment, %gs
        cmpb    $1, T_PLANES
        jne     2f
        /* Read mode 1 for the whole fill: its writes take their colour from set/reset. */
        movw    $GRAPHICS_INDEX, %dx
        movb    T_COMPARECOLOUR, %ah
        movb    $COLOUR_COMPARE, %al
        outw    %ax, %dx
        movb    T_COMPAREPLANES, %ah
        movb    $COLOUR_DONT_CARE, %al
        outw    %ax, %dx
        movw    $READ_MODE_COMPARE << 8 | GRAPHICS_MODE, %ax
        outw    %ax, %dx
2:      imulw   $6, F_CAPACITY, %ax
        addw    F_STACK, %ax
        movw    %ax, F_END
        imulw   $6, F_PENDING, %ax
        addw    F_STACK, %ax
        movw    %ax, F_RUNS
1:      movw    F_RUNS, %bx
        cmpw    F_STACK, %bx
        je      fillEnd
        subw    $6, %bx
        movw    %bx, F_RUNS             /* the runs found go where this one was */
        movw    2(%bx), %ax
        movw    %ax, F_LEFT
        movw    4(%bx), %ax
        movw    %ax, F_RIGHT
        movw    (%bx), %ax
        movw    %ax, F_RUNY
        decw    %ax
        call    fillAbove
        movw    F_RUNY, %ax
        incw    %ax
        call    fillBelow
        jmp     1b
fillEnd:
        movw    F_RUNS, %ax
        subw    F_STACK, %ax
        xorw    %dx, %dx
        movw    $6, %cx
        divw    %cx
        movw    %ax, F_PENDING
        cmpb    $1, T_PLANES
        jne     3f
        movw    $GRAPHICS_INDEX, %dx
        movw    $GRAPHICS_MODE, %ax
        outw    %ax, %dx
3:      popw    %fs
        popw    %es
        popw    %bx
        popw    %di
        popw    %si
        popw    %bp
        retl

        .section .rodata.raster, "a"
bitsFrom:                               /* pixel x % 8 and those after it */
        .byte   0xFF, 0x7F, 0x3F, 0x1F, 0x0F, 0x07, 0x03, 0x01
bitsBefore:                             /* pixel x % 8 and those before it */
        .byte   0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE, 0xFF

        .section .note.GNU-stack, "", @progbits
