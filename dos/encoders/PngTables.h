/* What PngEncoder.cpp and the deflate loop in PngDeflate.S share, for C++ and the assembly alike:
   the places of the row loop's tables (the CRC's a byte at a time, the copy lengths' and the
   literals' codes and bit counts), and of the fields of its state, each a word of the pointer's
   width. On the 386 the tables lie in the scratch segment (dos/runtime/Scratch.h), reached through GS. */
#pragma once

#define BEELD_PNG_SCRATCH_TABLES 0x2400
#define BEELD_PNG_CRC 0
#define BEELD_PNG_COPY 1024
#define BEELD_PNG_COPY_COUNT 2048
#define BEELD_PNG_LITERAL 2304
#define BEELD_PNG_LITERAL_COUNT 2368
/* The longest copy, 258, is sent as pieces of 255 while more than 258 are left. */
#define BEELD_PNG_LONG_PIECE 255

/* The fields of RunLoop, in words. */
#define BEELD_PNG_RUN_X 0
#define BEELD_PNG_RUN_END 1
#define BEELD_PNG_RUN_START 2
#define BEELD_PNG_RUN_AT 3
#define BEELD_PNG_RUN_FULL 4
#define BEELD_PNG_RUN_BITS 5
#define BEELD_PNG_RUN_COUNT 6
#define BEELD_PNG_RUN_LAST 7
#define BEELD_PNG_RUN_COLOURS 8
#define BEELD_PNG_RUN_VALUES 9
#define BEELD_PNG_RUN_PLACED 10
#define BEELD_PNG_RUN_GO_ON 11
#define BEELD_PNG_RUN_PIECE_BITS 12
#define BEELD_PNG_RUN_PIECE_COUNT 13
