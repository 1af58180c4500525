/* Start-up of BEELD.COM (its interrupt handlers are in Interrupts.S).
   DOS loads the file at CS:0100h. The code stays in that segment; read-only data, data, BSS and
   the stack follow in a segment of their own (DS = SS = ES), which the code compiled for it
   expects. Everything up to the processor check is 8086 code, so an 8086 or 286 gets a message
   instead of an invalid instruction. */
#include "../runtime/StartUp.inc"
#include "dos/int21/DosFunctions.h"
        .code16
        .section .start, "ax"
        .globl  _start
_start:
        /* BEELD /? prints a short usage and ends with status 0, on any processor; any other
           argument is ignored. DS is the PSP's segment here, whose byte 80h counts the command
           tail's characters from 81h. */
        cld
        movw    $kPspCommandTail, %si
        movb    kPspCommandTailLength, %cl
        xorb    %ch, %ch
skipBlank:
        jcxz    noUsage
        lodsb
        decw    %cx
        cmpb    $' ', %al
        je      skipBlank
        cmpb    $'\t', %al
        je      skipBlank
        cmpb    $'/', %al
        jne     noUsage
        jcxz    noUsage
        lodsb
        decw    %cx
        cmpb    $'?', %al
        jne     noUsage
        jcxz    usage
        lodsb
        cmpb    $' ', %al
        je      usage
        cmpb    $'\t', %al
        jne     noUsage
usage:  movw    $usageMessage, %dx
        movb    $kDosPrintString, %ah
        int     $kDosInterrupt
        movw    $kDosExit << 8 | 0, %ax
        int     $kDosInterrupt
noUsage:
        CHECK_386 no386
        .globl  processorChecked
processorChecked:

        movb    $kDosGetVersion, %ah    /* DOS 3.3 or later */
        int     $kDosInterrupt
        xchgb   %al, %ah
        cmpw    $kDosLowestVersion, %ax
        jb      oldDos

        /* The memory DOS gave: from the PSP (CS) to the paragraph at PSP:0002, for the code, the
           data segment and the scratch segment after it. */
        movw    %cs, %ax
        addw    $_data_paragraph, %ax
        movw    %ax, %bx
        addw    $_data_paragraphs, %bx
        jc      noMemory
        movw    %bx, %cs:scratchSegment
        addw    $_scratch_paragraphs, %bx
        jc      noMemory
        cmpw    %cs:2, %bx
        ja      noMemory

        cli
        movw    %ax, %cs:dataSegment
        movw    %ax, %ds
        movw    %ax, %es
        movw    %ax, %ss
        movl    $_stack_top, %esp
        sti
        movw    %cs, pspSegment

        /* Zero the BSS. */
        movw    $__bss_start, %di
        movw    $__bss_end, %cx
        subw    %di, %cx
        xorb    %al, %al
        cld
        rep stosb

        RUN_CONSTRUCTORS_THEN DosMain
        /* DosMain ends the program itself. */
        movw    $kDosExit << 8 | 1, %ax
        int     $kDosInterrupt

no386:  movw    $no386Message, %dx
        jmp     fail
oldDos: movw    $oldDosMessage, %dx
        jmp     fail
noMemory:
        movw    $noMemoryMessage, %dx
fail:   pushw   %cs
        popw    %ds
        movb    $kDosPrintString, %ah
        int     $kDosInterrupt
        movw    $kDosExit << 8 | 1, %ax
        int     $kDosInterrupt

no386Message:
        .ascii  "beeldorama: dit programma heeft een 386 of nieuwer nodig\r\n$"
oldDosMessage:
        .ascii  "beeldorama: dit programma heeft DOS 3.3 of nieuwer nodig\r\n$"
noMemoryMessage:
        .ascii  "beeldorama: te weinig vrij geheugen\r\n$"
usageMessage:
        .ascii  "BEELD ", BEELDORAMA_VERSION, ": test welke schermmodi de beeldkaart van deze pc kan tonen.\r\n"
        .ascii  "Esc in de lijst stopt, Ctrl+Break ook. Nodig: een 386 en DOS 3.3.\r\n\r\n"
        .ascii  "Instellingen met SET voor BEELD:\r\n"
        .ascii  "  HERC=Y of N       Y: monochroom geldt zonder test als Hercules; N: nooit\r\n"
        .ascii  "  VGA=Y of N        Y: EGA krijgt ook VGA-modi; N: schermcombinatie niet vragen\r\n"
        .ascii  "  CGASNOWCHK=Y      tekst op een CGA wacht op de terugslag, tegen sneeuw\r\n"
        .ascii  "  BEELDORAMA_KEYS=a 3 a Esc      toetsen die BEELD zelf typt\r\n"
        .ascii  "  BEELDORAMA_SNAPSHOTS=C:\\SNAP   elk nieuw scherm in die lege map\r\n\r\n"
        .ascii  "Afsluitstatus (ERRORLEVEL): 0 Esc; 1 geen 386, oude DOS of te weinig\r\n"
        .ascii  "geheugen; 2 onbruikbare instelling of map; 3 toetsen op; 130 Ctrl+Break.\r\n$"

        .data
        .globl  pspSegment
pspSegment:         .word 0
        .section .note.GNU-stack, "", @progbits
