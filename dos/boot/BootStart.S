/* Start-up of the program booted from its floppy. The boot sector has loaded it to CS:0000h
   and passes the BIOS's drive number in DL; it has checked for a 386. The code stays in this
   segment; read-only data, data, BSS and the stack go to a segment of their own
   (DS = SS = ES), as under DOS, at the start of a 64 KB page (see Boot.ld). */
#include "../runtime/StartUp.inc"
        .code16
        .set    kDataSegment, 0x3000
        /* The snapshots' tables (dos/runtime/Scratch.h) in the 64 KB after the data's. */
        .set    kScratchSegment, 0x4000
        .section .start, "ax"
        .globl  _start
_start:
        cli
        /* The data to its segment, from where it was loaded after the code. */
        movw    %cs, %ax
        addw    $_data_paragraph, %ax   /* the data may lie beyond the code segment's 64 KB */
        movw    %ax, %ds
        movw    $kDataSegment, %ax
        movw    %ax, %es
        xorw    %si, %si
        xorw    %di, %di
        movw    $_data_bytes, %cx
        cld
        rep movsb
        movw    %ax, %cs:dataSegment
        movw    $kScratchSegment, %cs:scratchSegment
        movw    %ax, %ds
        movw    %ax, %ss
        movl    $_stack_top, %esp
        sti

        /* Zero the BSS, then keep the drive. */
        movw    $__bss_start, %di
        movw    $__bss_end, %cx
        subw    %di, %cx
        xorb    %al, %al
        rep stosb
        movb    %dl, bootDrive

        RUN_CONSTRUCTORS_THEN BootMain
        /* BootMain never returns; should it, the PC stops here rather than run on. */
3:      hlt
        jmp     3b

/* StartLoadedProgram(AX = segment): another program loaded to AX:0000h (GEHEUGEN.BIN) started as
   the boot sector starts this one, the boot drive in DL. */
        .globl  StartLoadedProgram
StartLoadedProgram:
        cli
        movb    bootDrive, %dl
        pushw   %ax
        pushw   $0
        lretw

        .bss
        .globl  bootDrive
bootDrive:          .byte 0
        .section .note.GNU-stack, "", @progbits
