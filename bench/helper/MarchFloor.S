/* FLOOR.COM, the floor of the video memory test's benchmark: the same March C- with the same four
   data backgrounds over the same memory, a plane at a time, as tightly as the processor allows,
   with no progress line and no look at the keyboard. Its argument: V (the VGA's four planes of
   64 KB in 640 x 480), C (the CGA's 16 KB in 640 x 200) or T; it prints the BIOS ticks it took,
   or for T the tick count now, and ends with the number of bytes that read wrong (at most 255). */
        .code16
        .text
        .globl  _start

BIOS_DATA     = 0x40
BIOS_TICKS    = 0x6C
COMMAND_TAIL  = 0x82                    /* the first character after the blank */
SEQUENCER     = 0x3C4
MAP_MASK      = 2
GRAPHICS      = 0x3CE
READ_MAP      = 4
VGA_SEGMENT   = 0xA000
CGA_SEGMENT   = 0xB800
MODE_VGA      = 0x12
MODE_CGA      = 0x06
MODE_TEXT     = 0x03

_start:
        cld
        movb    COMMAND_TAIL, %bl
        call    ticks
        movl    %eax, startTicks
        cmpb    $'T', %bl
        je      printTicks
        cmpb    $'C', %bl
        je      cga

        movw    $MODE_VGA, %ax
        int     $0x10
        movw    $VGA_SEGMENT, %ax
        movw    %ax, %es
        movw    $0x8000, half           /* 64 KB a plane, in two halves for the string moves */
        movb    $4, planes
        jmp     test
cga:
        movw    $MODE_CGA, %ax
        int     $0x10
        movw    $CGA_SEGMENT, %ax
        movw    %ax, %es
        movw    $0x2000, half
        movb    $1, planes

test:   movb    $0, plane
planeLoop:
        cmpb    $1, planes
        je      planeSet
        movb    plane, %cl
        movb    $1, %ah
        shlb    %cl, %ah
        movb    $MAP_MASK, %al
        movw    $SEQUENCER, %dx
        outw    %ax, %dx
        movb    plane, %ah
        movb    $READ_MAP, %al
        movw    $GRAPHICS, %dx
        outw    %ax, %dx
planeSet:
        movw    $backgrounds, %si
backgroundLoop:
        movb    (%si), %al
        movb    %al, %ah
        notb    %ah                     /* AL the background, AH its complement */
        pushw   %si
        call    writeAll                /* w0 */
        movw    $1, %bp
        call    readWriteUp             /* up r0 w1 */
        xchgb   %al, %ah
        call    readWriteUp             /* up r1 w0 */
        xchgb   %al, %ah
        call    readWriteDown           /* down r0 w1 */
        xchgb   %al, %ah
        call    readWriteDown           /* down r1 w0 */
        xchgb   %al, %ah
        call    readAll                 /* r0 */
        popw    %si
        incw    %si
        cmpw    $backgroundsEnd, %si
        jb      backgroundLoop
        incb    plane
        movb    plane, %cl
        cmpb    planes, %cl
        jb      planeLoop

        movw    $MODE_TEXT, %ax
        int     $0x10
        call    ticks
        subl    startTicks, %eax
        call    printNumber
        movb    misses, %al
        movb    $0x4C, %ah
        int     $0x21

printTicks:
        call    printNumber
        movw    $0x4C00, %ax
        int     $0x21

/* EAX: the BIOS tick count. */
ticks:  pushw   %es
        movw    $BIOS_DATA, %ax
        movw    %ax, %es
        movl    %es:BIOS_TICKS, %eax
        popw    %es
        ret

/* AL into every byte. */
writeAll:
        xorw    %di, %di
        movw    half, %cx
        rep stosb
        movw    half, %cx
        rep stosb
        ret

/* Every byte compared with AL. */
readAll:
        xorw    %di, %di
        call    readHalf
readHalf:
        movw    half, %cx
1:      repe scasb
        je      2f
        call    miss
        jcxz    2f
        jmp     1b
2:      ret

/* Each byte read and compared with AL, then AH written; BP the step. */
readWriteDown:
        movw    $-1, %bp
        movw    half, %di
        addw    %di, %di
        decw    %di
        jmp     readWrite
readWriteUp:
        movw    $1, %bp
        xorw    %di, %di
readWrite:
        movw    half, %cx
        addw    %cx, %cx                /* 0 for 64 KB: LOOP then runs 65,536 times */
3:      cmpb    %al, %es:(%di)
        jne     4f
5:      movb    %ah, %es:(%di)
        addw    %bp, %di
        loop    3b
        ret
4:      call    miss
        jmp     5b

miss:   cmpb    $0xFF, misses
        je      6f
        incb    misses
6:      ret

/* EAX in decimal on standard output, then CR LF. */
printNumber:
        movl    $10, %ecx
        xorw    %bx, %bx
7:      xorl    %edx, %edx
        divl    %ecx
        addb    $'0', %dl
        pushw   %dx
        incw    %bx
        testl   %eax, %eax
        jnz     7b
8:      popw    %dx
        movb    $0x02, %ah
        int     $0x21
        decw    %bx
        jnz     8b
        movb    $'\r', %dl
        int     $0x21
        movb    $'\n', %dl
        int     $0x21
        ret

backgrounds:
        .byte   0x00, 0x55, 0x33, 0x0F
backgroundsEnd:
startTicks:     .long 0
half:           .word 0
planes:         .byte 0
plane:          .byte 0
misses:         .byte 0
        .section .note.GNU-stack, "", @progbits
