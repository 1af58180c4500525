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
F_ROOM    = rasterTarget + 42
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

/* Pixel SI of row BP. Changes AX, BX, CX, DI. */
pixel:
        movw    %bp, %bx
        addw    %bx, %bx
        movw    %gs:T_ROWS(%bx), %di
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
        movw    %cs:scratchSegment, %gs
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

/* The fill's bitmap: pixel x in bit 7 - x % 8 of byte x / 8, set where the fill may not go. */

/* The first free pixel from SI on, in SI; beyond F_RIGHT when there is none. Changes AX, BX, CX. */
nextFree:
        cmpw    F_RIGHT, %si
        jg      3f
        movw    %si, %bx
        shrw    $3, %bx
        addw    F_ROW, %bx
        movw    %si, %cx
        andw    $7, %cx
        movb    $0xFF, %ah
        shrb    %cl, %ah
        andw    $~7, %si
        movb    (%bx), %al
        notb    %al
        andb    %ah, %al
        jnz     2f
1:      addw    $8, %si                 /* whole bytes after the first */
        cmpw    F_RIGHT, %si
        jg      3f
        incw    %bx
        cmpb    $0xFF, (%bx)
        je      1b
        movb    (%bx), %al
        notb    %al
2:      xorb    %ah, %ah
        bsrw    %ax, %cx
        addw    $7, %si
        subw    %cx, %si
3:      ret

/* The first pixel of the free run through SI, in DX. Changes AX, BX, CX, DI. */
freeLeft:
        movw    %si, %dx
        decw    %dx
        js      3f
        movw    %dx, %bx
        shrw    $3, %bx
        addw    F_ROW, %bx
        movw    %dx, %di
        andw    $7, %di
        movb    bitsBefore(%di), %ah
        andw    $~7, %dx
        movb    (%bx), %al
        andb    %ah, %al
        jnz     2f
1:      subw    $8, %dx
        js      3f
        decw    %bx
        movb    (%bx), %al
        testb   %al, %al
        jz      1b
2:      xorb    %ah, %ah
        bsfw    %ax, %cx
        addw    $8, %dx
        subw    %cx, %dx
        ret
3:      xorw    %dx, %dx
        ret

/* The last pixel of the free run through SI, in DX. Changes AX, BX, CX, DI. */
freeRight:
        movw    %si, %dx
        incw    %dx
        cmpw    T_WIDTH, %dx
        jge     3f
        movw    %dx, %bx
        shrw    $3, %bx
        addw    F_ROW, %bx
        movw    %dx, %di
        andw    $7, %di
        movb    bitsFrom(%di), %ah
        andw    $~7, %dx
        movb    (%bx), %al
        andb    %ah, %al
        jnz     2f
1:      addw    $8, %dx
        cmpw    T_WIDTH, %dx
        jge     3f
        incw    %bx
        movb    (%bx), %al
        testb   %al, %al
        jz      1b
2:      xorb    %ah, %ah
        bsrw    %ax, %cx
        addw    $7, %dx
        subw    %cx, %dx
        cmpw    T_WIDTH, %dx
        jl      4f
3:      movw    T_WIDTH, %dx
4:      decw    %dx
        ret

/* Sets pixels DX..CX in the bitmap. Changes AX, BX, CX, DX. */
mark:
        movw    %dx, %bx
        andw    $7, %bx
        movb    bitsFrom(%bx), %ah
        movw    %cx, %bx
        andw    $7, %bx
        movb    bitsBefore(%bx), %al
        shrw    $3, %dx
        shrw    $3, %cx
        movw    %dx, %bx
        addw    F_ROW, %bx
        subw    %dx, %cx
        jnz     1f
        andb    %al, %ah
        orb     %ah, (%bx)
        ret
1:      orb     %ah, (%bx)
2:      incw    %bx
        decw    %cx
        jz      3f
        movb    $0xFF, (%bx)
        jmp     2b
3:      orb     %al, (%bx)
        ret

/* Every free run of row F_Y that has a pixel in F_LEFT..F_RIGHT: grown to its ends, painted,
   set in the bitmap and appended at F_RUNS while F_ROOM lasts; F_FULL when one more was painted
   with no room left. Changes every register but ES and BP. */
fillRuns:
        movw    F_LEFT, %si
        call    nextFree
        cmpw    F_RIGHT, %si
        jg      3f
        movw    %si, %dx
        cmpw    F_LEFT, %si
        jne     1f
        call    freeLeft                /* only a run at the range's start may begin before it */
1:      movw    %dx, F_RUNL
        call    freeRight
        movw    %dx, F_RUNR
        movw    %dx, %cx
        movw    F_Y, %ax
        movw    F_RUNL, %dx
        call    span
        movw    F_RUNL, %dx
        movw    F_RUNR, %cx
        call    mark
        cmpw    $0, F_ROOM
        je      2f
        movw    F_RUNS, %bx
        movw    F_Y, %ax
        movw    %ax, (%bx)
        movw    F_RUNL, %ax
        movw    %ax, 2(%bx)
        movw    F_RUNR, %si
        movw    %si, 4(%bx)
        addw    $6, F_RUNS
        decw    F_ROOM
        incw    F_PENDING
        incw    %si
        call    nextFree
        movw    %si, %dx                /* the pixels before it are blocked: the run begins there */
        cmpw    F_RIGHT, %si
        jle     1b
        ret
2:      movb    $1, F_FULL
3:      ret

/* Row AX as the bitmap has it, into F_ROW: a set bit where the pixel has the border colour.
   Changes AX, BX, CX, DX, SI, DI. */
matchRow:
        movw    %ax, %bx
        addw    %bx, %bx
        movw    %gs:T_ROWS(%bx), %si
        movw    F_ROW, %di
        movw    F_ROWBYTES, %cx
        cmpb    $2, T_SHIFT
        je      4f
        movw    $GRAPHICS_INDEX, %dx
        cmpb    $2, T_PLANES
        je      7f
        cmpb    $0, T_PLANES
        je      1f
        /* Planes: read mode 1 compares them with the colour, eight pixels a byte. */
        movb    T_COMPARECOLOUR, %ah
        movb    $COLOUR_COMPARE, %al
        outw    %ax, %dx
        movb    T_COMPAREPLANES, %ah
        movb    $COLOUR_DONT_CARE, %al
        outw    %ax, %dx
        movw    $READ_MODE_COMPARE << 8 | GRAPHICS_MODE, %ax
        outw    %ax, %dx
1:      /* A string move from the display memory: DS there, ES here. */
        movw    %ds, %ax
        pushw   %ds
        pushw   %es
        popw    %ds
        movw    %ax, %es
        cld
        movw    %cx, %ax
        shrw    $2, %cx
        rep movsl                       /* four bytes a step, then the rest */
        movw    %ax, %cx
        andw    $3, %cx
        rep movsb
        movw    %ds, %ax
        popw    %ds
        movw    %ax, %es
        cmpb    $0, T_PLANES
        je      2f
        movw    $GRAPHICS_MODE, %ax
        outw    %ax, %dx
        ret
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
6:      movw    %es:(%si), %ax          /* two bytes, eight pixels */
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
7:      movb    F_BORDER, %bl
        andb    $3, %bl
        xorb    %ah, %ah
        cmpb    $2, %bl
        jne     8f
        movb    $2, %ah
8:      movb    $READ_MAP_SELECT, %al
        outw    %ax, %dx
        movb    %ah, %bh
        movw    %es, %ax                /* for the copy the display memory through GS, ES here */
        movw    %ax, %gs
        movw    %ds, %ax
        movw    %ax, %es
        shrw    $2, %cx
        rep movsl %gs:(%si), %es:(%di)
        movw    %gs, %ax
        movw    %ax, %es
        movw    %cs:scratchSegment, %gs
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
        movl    %es:\at(%si), %eax
        xorl    %edx, %eax
        andl    %eax, \at(%di)
        .endr
        addw    $16, %si
        addw    $16, %di
        loop    12b
        ret
13:
        .irp    at, 0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44, 48, 52, 56, 60, 64, 68, 72, 76
        movl    %es:\at(%si), %eax
        andl    %eax, \at(%di)
        .endr
        ret

/* The fill's step into row AX from the run taken: the row's border read the first time, then
   its free runs. */
fillRow:
        cmpw    T_HEIGHT, %ax
        jae     5f
        cmpw    F_TOP, %ax
        jge     1f
        movw    %ax, F_TOP
1:      cmpw    F_BOTTOM, %ax
        jle     2f
        movw    %ax, F_BOTTOM
2:      movw    %ax, F_Y
        movw    %ax, %dx
        imulw   F_ROWBYTES, %dx
        addw    F_BLOCKED, %dx
        movw    %dx, F_ROW
        movw    %ax, %bx
        shrw    $3, %bx
        addw    F_ROWREAD, %bx
        movb    %al, %cl
        andb    $7, %cl
        movb    $1, %ch
        shlb    %cl, %ch
        testb   %ch, (%bx)
        jnz     3f
        orb     %ch, (%bx)
        call    matchRow
3:      call    fillRuns
5:      ret

/* Machine::RunFill: runs taken from the top of the pending ones, the rows above and below each,
   until none is left or one had no room. */
        .globl  RasterFill
RasterFill:
        pushw   %bp
        pushw   %si
        pushw   %di
        pushw   %bx
        pushw   %es
        movw    T_SEGMENT, %es
        movw    %cs:scratchSegment, %gs
1:      movw    F_PENDING, %ax
        testw   %ax, %ax
        jz      2f
        decw    %ax
        movw    %ax, F_PENDING
        movw    F_CAPACITY, %cx
        subw    %ax, %cx
        movw    %cx, F_ROOM             /* the runs found go where this one was */
        imulw   $6, %ax, %bx
        addw    F_STACK, %bx
        movw    %bx, F_RUNS
        movw    (%bx), %ax
        movw    %ax, F_RUNY
        movw    2(%bx), %ax
        movw    %ax, F_LEFT
        movw    4(%bx), %ax
        movw    %ax, F_RIGHT
        movw    F_RUNY, %ax
        decw    %ax
        call    fillRow
        cmpb    $0, F_FULL
        jne     2f
        movw    F_RUNY, %ax
        incw    %ax
        call    fillRow
        cmpb    $0, F_FULL
        je      1b
2:      popw    %es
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
