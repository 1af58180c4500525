/* The PNG encoder's inner loops (PngEncoder.cpp): a chunk's CRC a byte at a time, and a row's
   runs deflated into the IDAT bits. Assembled twice: for the 386 in 16-bit code (32-bit calls,
   arguments in EAX, EDX, ECX; the tables in the scratch segment through GS), and for the 64-bit
   build of the tests (the System V calls; the tables in the data). Pointers are the registers
   of the target's width, written PAX, PSI and so on. */
#include "dos/encoders/PngTables.h"

#if defined(__x86_64__)
#define PAX %rax
#define PCX %rcx
#define PDX %rdx
#define PSI %rsi
#define PDI %rdi
#define PBP %rbp
#define WORD 8
/* An entry of a table at an index register, the tables' start in R11. */
#define TABLE(offset, index, scale) offset(%r11, index, scale)
#define RETURN ret
#define SCAN_SAME repe scasb
        .text
#else
#define PAX %eax
#define PCX %ecx
#define PDX %edx
#define PSI %esi
#define PDI %edi
#define PBP %ebp
#define WORD 4
#define TABLE(offset, index, scale) %gs:BEELD_PNG_SCRATCH_TABLES + offset(, index, scale)
#define RETURN retl
/* A scan on 32-bit registers, as on the other target. */
#define SCAN_SAME repe scasb %es:(%edi)
        .code16
        .section .text.png, "ax"
#endif

/* The copy tables indexed by the length itself, from 3 on. */
COPY_BY_LENGTH = BEELD_PNG_COPY - 3 * 4
COPY_COUNT_BY_LENGTH = BEELD_PNG_COPY_COUNT - 3

/* The loop's state, a word each (PngTables.h), at PBP. */
#define RUN(field) BEELD_PNG_RUN_##field * WORD(PBP)

/* crc = PngCrc(crc, from, end): the bytes from..end into the running CRC (not inverted). */
        .globl  PngCrc
PngCrc:
#if defined(__x86_64__)
        movl    %edi, %eax
        movq    %rdx, %rcx
        leaq    pngTables(%rip), %r11
#else
        pushl   %esi
        movl    %edx, %esi
#endif
crcByte:
        movzbl  (PSI), %edx
        xorb    %al, %dl
        shrl    $8, %eax
        xorl    TABLE(BEELD_PNG_CRC, PDX, 4), %eax
        inc     PSI
        cmp     PCX, PSI
        jb      crcByte
#if !defined(__x86_64__)
        popl    %esi
#endif
        RETURN

/* Where the run goes on once its length is known: the literal, or a look at the byte before. */
.macro GO_ON_AT label
#if defined(__x86_64__)
        leaq    \label(%rip), %rdi
        movq    %rdi, RUN(GO_ON)
#else
        movl    $\label, RUN(GO_ON)
#endif
.endm

/* A code from the tables into the bits EBX, CL of them waiting. */
.macro PUT codes, counts, index
        movl    TABLE(\codes, \index, 4), %edi
        shll    %cl, %edi
        orl     %edi, %ebx
        addb    TABLE(\counts, \index, 1), %cl
.endm

/* 16 or more bits waiting go out as a word, so that at most 15 wait. */
.macro FLUSH_WORD
        cmpb    $16, %cl
        jb      flushed\@
        mov     RUN(AT), PDI
        movw    %bx, (PDI)
        add     $2, PDI
        mov     PDI, RUN(AT)
        shrl    $16, %ebx
        subb    $16, %cl
flushed\@:
.endm

/* The lowest 8 bits waiting out as a byte. */
.macro BYTE_OUT
        mov     RUN(AT), PDI
        movb    %bl, (PDI)
        inc     PDI
        mov     PDI, RUN(AT)
        shrl    $8, %ebx
        subb    $8, %cl
.endm

/* A byte out when the bits waiting and a copy's code (up to 19 bits) might not fit 32. */
.macro ROOM_FOR_COPY
        cmpb    $13, %cl
        jbe     roomMade\@
        BYTE_OUT
roomMade\@:
.endm

/* PngPutRuns(loop): the runs of a row from X to END (where a byte that no run has follows): each
   run's value (beyond the palette: 0), a literal unless the byte before has it, then copies of
   the byte before; value * length into VALUES, that times the run's first and end places added
   into PLACED. Ends early, at a run's start, when the chunk is full (AT reached FULL); fewer than
   8 bits are left waiting. Within the row the byte before a run differs from it (a run is all of
   its bytes), so only the call's first run, and a value beyond the palette made 0, look at the
   byte before (LAST). */
        .globl  PngPutRuns
PngPutRuns:
#if defined(__x86_64__)
        pushq   %rbx
        pushq   %rbp
        movq    %rdi, %rbp
        leaq    pngTables(%rip), %r11
#else
        pushl   %ebx
        pushl   %esi
        pushl   %edi
        pushl   %ebp
        movl    %eax, %ebp
#endif
        mov     RUN(X), PSI
        movl    RUN(BITS), %ebx
        movl    RUN(COUNT), %ecx
        cld
        GO_ON_AT afterRun
        jmp     runStart
        /* A value beyond the palette, made 0, with the byte before it as the last; or the row's
           end. */
beyondPalette:
        cmp     RUN(END), PSI
        jae     rowDone
        cmp     RUN(START), PSI
        je      madeNought
        movzbl  -1(PSI), %edi
        movl    %edi, RUN(LAST)
madeNought:
        movb    $0, (PSI)
        xorl    %eax, %eax
        GO_ON_AT afterRun
        jmp     runLength
        /* A run: where the byte before is known to differ (all runs but the call's first and those
           made 0), its literal, then the rest. */
runStart:
        FLUSH_WORD
        mov     RUN(AT), PDI
        cmp     RUN(FULL), PDI
        jae     rowDone
        movzbl  (PSI), %eax
        cmpl    RUN(COLOURS), %eax
        jae     beyondPalette
        /* The run's length by a string scan from its second byte, which the byte after the row
           stops; the value again from the run's last byte. */
runLength:
        movl    %ecx, %edx
        lea     1(PSI), PDI
        or      $-1, PCX
        SCAN_SAME
        movl    %edx, %ecx
        lea     -1(PDI), PDI
        mov     PDI, PDX
        sub     PSI, PDX
        add     PDI, PSI
        imul    PDX, PAX
        add     PAX, RUN(VALUES)
        imul    PSI, PAX
        add     PAX, RUN(PLACED)
        mov     PDI, PSI
        movzbl  -1(PSI), %eax
        jmp     *RUN(GO_ON)
literal:
        PUT     BEELD_PNG_LITERAL, BEELD_PNG_LITERAL_COUNT, PAX
        FLUSH_WORD
        decl    %edx
        jz      runStart
        /* Copies of 3 to 162 (a code of at most 17 bits, which fits beside the 15 that may
           wait). */
copies:
        lea     -3(PDX), PDI
        cmpl    $159, %edi
        ja      longerCopies
shortCopy:
        PUT     COPY_BY_LENGTH, COPY_COUNT_BY_LENGTH, PDX
        jmp     runStart
        /* Fewer than 3, longer copies, and a long run in pieces that leave at least 3. */
longerCopies:
        cmpl    $3, %edx
        jb      fewLiterals
        cmpl    $258, %edx
        ja      longPiece
        ROOM_FOR_COPY
        jmp     shortCopy
fewLiterals:
        testl   %edx, %edx
        jz      runStart
        PUT     BEELD_PNG_LITERAL, BEELD_PNG_LITERAL_COUNT, PAX
        FLUSH_WORD
        decl    %edx
        jmp     fewLiterals
longPiece:
        ROOM_FOR_COPY
        movl    RUN(PIECE_BITS), %edi
        shll    %cl, %edi
        orl     %edi, %ebx
        addb    RUN(PIECE_COUNT), %cl
        FLUSH_WORD
        subl    $BEELD_PNG_LONG_PIECE, %edx
        jmp     longerCopies
        /* The other runs: a literal unless the byte before has the run's value. */
afterRun:
        GO_ON_AT literal
        cmpl    %eax, RUN(LAST)
        je      copies
        jmp     literal
        /* Fewer than 8 bits wait, as the encoder's byte writer expects. */
rowDone:
        cmpb    $8, %cl
        jb      runsEnd
        BYTE_OUT
runsEnd:
        mov     PSI, RUN(X)
        movl    %ebx, RUN(BITS)
        movl    %ecx, RUN(COUNT)
#if defined(__x86_64__)
        popq    %rbp
        popq    %rbx
#else
        popl    %ebp
        popl    %edi
        popl    %esi
        popl    %ebx
#endif
        RETURN

        .section .note.GNU-stack, "", @progbits
