/* The flood fill of Machine::RunFill (Raster.h) over the display memory, as the display service
   runs it: each row's border read into the fill's bitmap once, its free runs found with bit scans
   and string steps over the bitmap's whole bytes. 16-bit registers inside, DS holds rasterTarget,
   FS the video memory, GS the scratch segment with the rows' offsets. */
        .code16
        .section .text.raster, "ax"

#include "dos/machine/Raster.inc"

/* The fill's bitmap: pixel x in bit 7 - x % 8 of byte x / 8, set where the fill may not go. In
   the fill ES is DS, so that string steps pass its whole bytes; the direction flag is clear. */

/* The first free pixel from SI on, in SI; to \none when there is none up to Target.FillRight.
   Changes AX, BX, CX, DI. */
.macro NEXT_FREE none
        movw    Target.FillRight, %cx
        cmpw    %cx, %si
        jg      \none
        movw    %si, %bx
        shrw    $3, %bx
        shrw    $3, %cx
        subw    %bx, %cx                /* the whole bytes after the first */
        addw    Target.FillRow, %bx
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
        subw    Target.FillRow, %bx
        shlw    $3, %bx
        xorb    %ah, %ah
        bsrw    %ax, %cx
        leaw    7(%bx), %si
        subw    %cx, %si
        cmpw    Target.FillRight, %si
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
        addw    Target.FillRow, %bx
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
        subw    Target.FillRow, %bx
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
        movw    Target.Width, %cx
        cmpw    %cx, %dx
        jge     freeRightNone\@
        decw    %cx
        shrw    $3, %cx
        movw    %dx, %bx
        shrw    $3, %bx
        subw    %bx, %cx                /* the whole bytes after the first */
        addw    Target.FillRow, %bx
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
        subw    Target.FillRow, %bx
        shlw    $3, %bx
        xorb    %ah, %ah
        bsrw    %ax, %cx
        leaw    7(%bx), %dx
        subw    %cx, %dx
        cmpw    Target.Width, %dx
        jl      freeRightEnd\@
freeRightNone\@:
        movw    Target.Width, %dx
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

/* CX bytes of AL from ES:DI on, four at a time and then the rest. Changes EAX, CX, DX. */
.macro STORE_BYTES
        movzbl  %al, %eax
        imull   $0x01010101, %eax, %eax
        movw    %cx, %dx
        shrw    $2, %cx
        rep stosl
        movw    %dx, %cx
        andw    $3, %cx
        rep stosb
.endm

/* Sets pixels DX..CX in the bitmap. Changes AX, BX, CX, DX, DI. */
.macro MARK
        EDGE_BYTES
        movw    %dx, %bx
        addw    Target.FillRow, %bx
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
        STORE_BYTES
markEnd\@:
.endm

/* Row AX as the bitmap has it, into Target.FillRow: a set bit where the pixel has the border
   colour. The display memory is FS, ES is DS. Changes AX, BX, CX, DX, SI, DI, BP. */
matchRow:
        movw    %ax, %bx
        addw    %bx, %bx
        movw    %gs:ScratchRasterRows(%bx), %si
        movw    Target.FillRow, %di
        movw    Target.FillRowBytes, %cx
        cmpb    $2, Target.Shift
        je      4f
        cmpb    $2, Target.Planes
        je      7f
        /* A string move; planes give the colour compare, eight pixels a byte (read mode 1 is
           set for the whole fill). */
        movw    %cx, %ax
        shrw    $2, %cx
        rep movsl %fs:(%si), %es:(%di)  /* four bytes a step, then the rest */
        movw    %ax, %cx
        andw    $3, %cx
        rep movsb %fs:(%si), %es:(%di)
        cmpb    $0, Target.Planes
        jne     3f
        /* One bit a pixel: colour 0 is the clear bits. */
2:      testb   $1, Fill.Border
        jnz     3f
        movw    Target.FillRow, %di
        movw    Target.FillRowBytes, %cx
5:      notb    (%di)
        incw    %di
        loop    5b
3:      ret
        /* Two bits a pixel: each video byte's four pixels as a nibble. */
4:      movb    Fill.Border, %dl
        andb    $3, %dl
        movb    %dl, %al
        shlb    $2, %dl
        orb     %al, %dl
        movb    %dl, %al
        shlb    $4, %dl
        orb     %al, %dl                /* the border colour in all four pixels */
        movb    %dl, %dh
        movw    %dx, %ax
        shll    $16, %edx
        movw    %ax, %dx
        movw    %cx, %bp
        shrw    $1, %bp                 /* 320 pixels: two bytes of the bitmap a step */
        xorw    %bx, %bx
6:      movl    %fs:(%si), %eax         /* four bytes, sixteen pixels */
        xorl    %edx, %eax
        movb    %al, %bl
        movb    %cs:pairsHigh(%bx), %cl
        movb    %ah, %bl
        orb     pairsLow(%bx), %cl
        shrl    $16, %eax
        movb    %al, %bl
        movb    %cs:pairsHigh(%bx), %ch
        movb    %ah, %bl
        orb     pairsLow(%bx), %ch
        movw    %cx, (%di)
        addw    $4, %si
        addw    $2, %di
        decw    %bp
        jnz     6b
        ret
        /* Chained planes: read map 0 holds each pixel's bit 0 (plane 0 at even bytes, plane 1
           at odd ones), read map 2 bit 1. The colour compare cannot serve there: its latches
           hold an even and an odd byte at once. The map whose bit the border has set is copied
           first, as it is (border 0: map 0, turned over), then the other one combined in. */
7:      movw    $kGraphicsIndex, %dx
        movb    Fill.Border, %bl
        andb    $3, %bl
        xorb    %ah, %ah
        cmpb    $2, %bl
        jne     8f
        movb    $2, %ah
8:      movb    $kReadMapSelect, %al
        outw    %ax, %dx
        movb    %ah, %bh
        shrw    $2, %cx
        rep movsl %fs:(%si), %es:(%di)
        subw    Target.FillRowBytes, %si
        movw    Target.FillRow, %di
        movw    Target.FillRowBytes, %cx
        testb   %bl, %bl
        jnz     10f
        shrw    $2, %cx
9:      notl    (%di)
        addw    $4, %di
        loop    9b
        movw    Target.FillRow, %di
        movw    Target.FillRowBytes, %cx
10:     movb    %bh, %ah
        xorb    $2, %ah
        movb    $kReadMapSelect, %al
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

/* Eight pixels a byte: the bitmap's bytes are the display memory's, so pixels DX..CX of row
   Target.FillY are painted and set in the bitmap with the same edges. FS holds the video memory.
   Changes AX, BX, CX, DX, SI, DI, BP. */
.macro PAINT_BYTE_MEMORY                /* the bits AH of byte DI */
        movb    %fs:(%di), %al
        xorb    Target.Pattern, %al
        andb    %ah, %al
        xorb    %al, %fs:(%di)
.endm
.macro PAINT_BYTE_PLANES
        movb    $kBitMask, %al
        movw    $kGraphicsIndex, %dx
        outw    %ax, %dx
        orb     %al, %fs:(%di)
.endm
.macro PAINT_MIDDLE_MEMORY              /* AL for the whole bytes */
        movb    Target.Pattern, %al
.endm
.macro PAINT_MIDDLE_PLANES
        movw    $0xFF00 | kBitMask, %ax
        movw    $kGraphicsIndex, %dx
        outw    %ax, %dx
.endm
.macro PAINT_MARK byte, middle
        EDGE_BYTES
        movw    Target.FillY, %di
        addw    %di, %di
        movw    %gs:ScratchRasterRows(%di), %di
        addw    %dx, %di
        movw    %dx, %bx
        addw    Target.FillRow, %bx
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
        STORE_BYTES                     /* the bitmap's */
        movw    %bp, %cx
        movw    %si, %di
        \middle
        movw    %fs, %si
        movw    %si, %es
        STORE_BYTES                     /* the display memory's */
        pushw   %ds
        popw    %es
paintEnd\@:
.endm

/* The fill's step into row AX from the run taken, above it or below: the row's border read the
   first time, then its free runs. A row above the run can only move the top, one below only the
   bottom. */
fillAbove:
        cmpw    Target.Height, %ax
        jae     fillNone                /* row -1 is 0xFFFF */
        cmpw    Fill.Top, %ax
        jge     fillRow
        movw    %ax, Fill.Top
        jmp     fillRow
fillBelow:
        cmpw    Target.Height, %ax
        jae     fillNone
        cmpw    Fill.Bottom, %ax
        jle     fillRow
        movw    %ax, Fill.Bottom
fillRow:
        movw    %ax, Target.FillY
        movw    %ax, %dx
        imulw   Target.FillRowBytes, %dx
        addw    Fill.Blocked, %dx
        movw    %dx, Target.FillRow
        movw    Fill.RowRead, %bx
        btsw    %ax, (%bx)              /* bit y % 8 of byte y / 8 */
        jc      fillRuns
        call    matchRow
/* Every free run of row Target.FillY that has a pixel in Target.FillLeft..Target.FillRight: grown
   to its ends, painted, set in the bitmap and appended at Target.FillRuns below Target.FillEnd;
   Fill.Full when one more was painted with no room left. Changes AX, BX, CX, DX, SI, DI and BP. */
fillRuns:
        movw    Target.FillLeft, %si
        NEXT_FREE fillNone
        movw    %si, %dx
        cmpw    Target.FillLeft, %si
        jne     1f
        FREE_LEFT                       /* only a run at the range's start may begin before it */
1:      movw    %dx, Target.FillRunLeft
        FREE_RIGHT
        movw    %dx, Target.FillRunRight
        movw    %dx, %cx
        movw    Target.FillRunLeft, %dx
        cmpb    $0, Target.Planes
        jne     4f
        cmpb    $3, Target.Shift
        jne     5f
        PAINT_MARK PAINT_BYTE_MEMORY, PAINT_MIDDLE_MEMORY
        jmp     6f
4:      PAINT_MARK PAINT_BYTE_PLANES, PAINT_MIDDLE_PLANES
        jmp     6f
5:      movw    Target.FillY, %ax
        movw    Target.Segment, %es
        call    rasterSpanRow
        pushw   %ds
        popw    %es
        movw    Target.FillRunLeft, %dx
        movw    Target.FillRunRight, %cx
        MARK
6:      movw    Target.FillRuns, %bx
        cmpw    Target.FillEnd, %bx
        jae     2f
        movw    Target.FillY, %ax
        movw    %ax, (%bx)
        movw    Target.FillRunLeft, %ax
        movw    %ax, 2(%bx)
        movw    Target.FillRunRight, %si
        movw    %si, 4(%bx)
        addw    $6, %bx
        movw    %bx, Target.FillRuns
        incw    %si
        NEXT_FREE fillNone
        movw    %si, %dx                /* the pixels before it are blocked: the run begins there */
        jmp     1b
2:      movb    $1, Fill.Full
        popw    %ax                     /* RasterFill's call: straight to its end */
        jmp     fillEnd
fillNone:
        ret

/* Machine::RunFill: runs taken from the top of the pending ones, the rows above and below each,
   until none is left or one had no room. Target.FillRuns is the top, Target.FillEnd the end of the
   room; the count left is worked out at the end. */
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
        movw    Target.Segment, %fs
        cld
        movw    %cs:scratchSegment, %gs
        cmpb    $1, Target.Planes
        jne     2f
        /* Read mode 1 for the whole fill: its writes take their colour from set/reset. */
        movw    $kGraphicsIndex, %dx
        movb    Target.CompareColour, %ah
        movb    $kColourCompare, %al
        outw    %ax, %dx
        movb    Target.ComparePlanes, %ah
        movb    $kColourDontCare, %al
        outw    %ax, %dx
        movw    $kReadModeCompare << 8 | kGraphicsMode, %ax
        outw    %ax, %dx
2:      imulw   $6, Fill.Capacity, %ax
        addw    Fill.Runs, %ax
        movw    %ax, Target.FillEnd
        imulw   $6, Fill.Pending, %ax
        addw    Fill.Runs, %ax
        movw    %ax, Target.FillRuns
1:      movw    Target.FillRuns, %bx
        cmpw    Fill.Runs, %bx
        je      fillEnd
        subw    $6, %bx
        movw    %bx, Target.FillRuns    /* the runs found go where this one was */
        movw    2(%bx), %ax
        movw    %ax, Target.FillLeft
        movw    4(%bx), %ax
        movw    %ax, Target.FillRight
        movw    (%bx), %ax
        movw    %ax, Target.FillRunY
        decw    %ax
        call    fillAbove
        movw    Target.FillRunY, %ax
        incw    %ax
        call    fillBelow
        jmp     1b
fillEnd:
        movw    Target.FillRuns, %ax
        subw    Fill.Runs, %ax
        xorw    %dx, %dx
        movw    $6, %cx
        divw    %cx
        movw    %ax, Fill.Pending
        cmpb    $1, Target.Planes
        jne     3f
        movw    $kGraphicsIndex, %dx
        movw    $kGraphicsMode, %ax
        outw    %ax, %dx
3:      popw    %fs
        popw    %es
        popw    %bx
        popw    %di
        popw    %si
        popw    %bp
        retl

/* By a byte of two-bit pixels XOR the border colour in each: the pixels that are 0, pixel n as
   bit 7 - n (the high nibble of a byte of the bitmap) or 3 - n (the low one). The first in the
   code segment, the second with the data: neither segment has room for both. */
.macro PAIRS_MATCH shift
        pairsByte = 0
        .rept   256
        .byte   (((pairsByte >> 6 & 3) == 0) & 1) << (3 + \shift) | (((pairsByte >> 4 & 3) == 0) & 1) << (2 + \shift) | (((pairsByte >> 2 & 3) == 0) & 1) << (1 + \shift) | (((pairsByte & 3) == 0) & 1) << \shift
        pairsByte = pairsByte + 1
        .endr
.endm
pairsHigh:
        PAIRS_MATCH 4

        .section .rodata.raster, "a"
pairsLow:
        PAIRS_MATCH 0
bitsFrom:                               /* pixel x % 8 and those after it */
        .byte   0xFF, 0x7F, 0x3F, 0x1F, 0x0F, 0x07, 0x03, 0x01
bitsBefore:                             /* pixel x % 8 and those before it */
        .byte   0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE, 0xFF

        .section .note.GNU-stack, "", @progbits
