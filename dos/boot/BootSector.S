/* The floppy's boot sector: a FAT12 boot sector whose BIOS parameter block mformat fills in for
   the disk it formats. It loads the program from the reserved sectors after it to 1000h:0000h
   and starts it there with the BIOS's drive number in DL. Everything up to the processor check
   is 8086 code, so an 8086 or 286 shows a line instead of running into a 386 instruction; a
   PC that cannot read the floppy shows one too. Either way a key restarts the PC. */
#include "../runtime/StartUp.inc"
#include "dos/machine/Hardware.h"
        .code16
        .section .text
        .globl  _start
_start:
        jmp     main
        nop
        .ascii  "BEELDRMA"
/* A 1.44 MB floppy's values until mformat writes the disk's own. */
bytesPerSector:     .word 512
sectorsPerCluster:  .byte 1
reservedSectors:    .word 1
fatCount:           .byte 2
rootEntries:        .word 224
totalSectors:       .word 2880
mediaByte:          .byte 0xF0
sectorsPerFat:      .word 9
sectorsPerTrack:    .word 18
headCount:          .word 2
hiddenSectors:      .long 0
totalSectorsLarge:  .long 0
driveNumber:        .byte 0
                    .byte 0
extendedSignature:  .byte 0x29
serialNumber:       .long 0
volumeLabel:        .ascii "BEELDORAMA "
fileSystem:         .ascii "FAT12   "

        .set    kProgramSegment, 0x1000
        .set    kReadTries, 3
        .set    kBootSectorAddress, 0x7C00

        .globl  main
main:
        cli
        xorw    %ax, %ax
        movw    %ax, %ds
        movw    %ax, %es
        movw    %ax, %ss
        movw    $kBootSectorAddress, %sp
        sti
        cld
        ljmp    $0, $normalised         /* some BIOSes start the sector at 07C0h:0000h */
normalised:
        movb    %dl, driveNumber

        CHECK_386 no386

        /* From here on a 386. SI: the next sector, DI: sectors left, ES: where they go. */
        .globl  processorChecked
processorChecked:
        movw    $1, %si
        movw    reservedSectors, %di
        decw    %di
        movw    $kProgramSegment, %ax
        movw    %ax, %es
readMore:
        testw   %di, %di
        jz      loaded
        /* As many sectors as are left on the track, in the program and in the 64 KB page the
           floppy's DMA transfer cannot leave. */
        movw    %si, %ax
        xorw    %dx, %dx
        divw    sectorsPerTrack
        movw    sectorsPerTrack, %bp
        subw    %dx, %bp                /* BP: sectors left on the track */
        incw    %dx
        movw    %dx, %cx                /* CL: the sector, 1 up */
        xorw    %dx, %dx
        divw    headCount               /* AX: cylinder, DX: head */
        movb    %al, %ch
        shlb    $6, %ah
        orb     %ah, %cl
        movb    %dl, %dh
        movb    driveNumber, %dl
        cmpw    %di, %bp
        jbe     1f
        movw    %di, %bp
1:      movw    %es, %ax
        shlw    $4, %ax
        negw    %ax
        shrw    $9, %ax                 /* sectors to the next 64 KB page; 0: a whole page */
        jz      2f
        cmpw    %ax, %bp
        jbe     2f
        movw    %ax, %bp
2:      movb    $kReadTries, %bl
tryRead:
        pushw   %bx
        movw    %bp, %ax
        movb    $kDiskRead, %ah
        xorw    %bx, %bx
        int     $kDiskInterrupt
        popw    %bx
        jnc     readDone
        movb    $kDiskReset, %ah        /* the BIOS's way after an error: reset, then again */
        int     $kDiskInterrupt
        decb    %bl
        jnz     tryRead
        movw    $readErrorMessage, %si
        jmp     fail
readDone:
        addw    %bp, %si
        subw    %bp, %di
        movw    %bp, %ax
        shlw    $5, %ax                 /* 512 bytes: 32 paragraphs */
        movw    %es, %bx
        addw    %ax, %bx
        movw    %bx, %es
        jmp     readMore

loaded:
        movb    driveNumber, %dl
        ljmp    $kProgramSegment, $0

        .globl  no386, messages
no386:  movw    $no386Message, %si
fail:   lodsb
        testb   %al, %al
        jz      waitKey
        movb    $kTeletype, %ah
        movw    $kTeletypeGreyOnPage0, %bx
        int     $kVideoInterrupt
        jmp     fail
waitKey:
        xorb    %ah, %ah                /* kKeyboardRead, 0 */
        int     $kKeyboardInterrupt
        /* A warm start, without the memory test: the keyboard controller pulses the reset
           line; should it not, the BIOS's start address. */
        movw    $kWarmBoot, kBiosDataSegment * 16 + kBiosWarmBootFlag
3:      inb     $kKeyboardControllerStatus, %al
        testb   $kKeyboardInputFull, %al
        jnz     3b
        movb    $kKeyboardPulseReset, %al
        outb    %al, $kKeyboardControllerCommand
        ljmp    $kResetSegment, $0

messages:
no386Message:
        .asciz  "beeldorama: deze pc heeft geen 386 of nieuwer; een toets start hem opnieuw"
readErrorMessage:
        .asciz  "beeldorama: de diskette is niet te lezen; een toets start de pc opnieuw"

        .org    510
        .byte   0x55, 0xAA
