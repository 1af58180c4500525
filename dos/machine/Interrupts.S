/* The interrupt handlers of the program on a real PC, under DOS or booted from its floppy, and
   what they keep in the code segment. The start-up code stores the data segment in dataSegment
   and the snapshots' scratch segment (dos/runtime/Scratch.h) in scratchSegment. */
#include "dos/machine/Hardware.h"
        .code16
        .text
/* Values the handlers need before DS is theirs: kept in the code segment. */
        .balign 4
        .globl  dataSegment, scratchSegment, oldTimerVector, timerChainEvery, timerChainCount, breakTaken
dataSegment:        .word 0
scratchSegment:     .word 0
oldTimerVector:     .long 0
timerChainEvery:    .word 1
timerChainCount:    .word 1
savedStackPointer:  .word 0
savedStackSegment:  .word 0
breakTaken:         .byte 0

/* INT 08h with channel 0 sped up: the program's handler on a stack of its own, the BIOS's
   every timerChainEvery-th time (it counts the ticks and ends the interrupt), else the end of
   interrupt from here. */
        .globl  TimerEntry
TimerEntry:
        pushw   %ax
        pushw   %ds
        movw    %ss, %cs:savedStackSegment
        movw    %sp, %cs:savedStackPointer
        movw    %cs:dataSegment, %ax
        movw    %ax, %ss
        movl    $_interrupt_stack_top, %esp
        pushal
        pushw   %es
        pushw   %fs
        pushw   %gs
        movw    %ax, %ds
        movw    %ax, %es
        cld
        calll   DosTimerInterrupt
        popw    %gs
        popw    %fs
        popw    %es
        popal
        movw    %cs:savedStackSegment, %ss
        movw    %cs:savedStackPointer, %sp
        popw    %ds
        decw    %cs:timerChainCount
        jnz     1f
        movw    %cs:timerChainEvery, %ax
        movw    %ax, %cs:timerChainCount
        popw    %ax
        ljmpw   *%cs:oldTimerVector
1:      movb    $kEndOfInterrupt, %al
        outb    %al, $kInterruptControllerCommand
        popw    %ax
        iretw

        .globl  ResetTimerChain
ResetTimerChain:
        movw    %cs:timerChainEvery, %ax
        movw    %ax, %cs:timerChainCount
        retl

/* Ctrl+Break (INT 1Bh) and Ctrl+C (INT 23h): noted here, acted on by the program at its next
   call on the machine, where it can put the PC back in order before it ends. */
        .globl  BreakEntry
BreakEntry:
        movb    $1, %cs:breakTaken
        iretw

/* A critical error (INT 24h) while writing snapshots: the call fails, the program reports it. */
        .globl  CriticalErrorEntry
CriticalErrorEntry:
        movb    $3, %al
        iretw

        .globl  BreakWasTaken
BreakWasTaken:
        movzbl  %cs:breakTaken, %eax
        retl

        .section .note.GNU-stack, "", @progbits
