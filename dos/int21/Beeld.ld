/* BEELD.COM: an EXE header that has DOS start the program as it would a .COM, so that the file
   may be larger than a .COM's 64 KB: its code in the PSP's segment at 0100h (CS = FFF0h from the
   image's segment, which lies 10h above the PSP); read-only data, data,
   BSS, the interrupt handlers' stack and the program's stack in the next segment, starting at
   offset 0 there; beyond it the snapshots' tables and the rows' offsets, _scratch_paragraphs of them, which the data
   segment has no room for. The file holds the code and the initialised data; the data
   segment's paragraph relative to the PSP is _data_paragraph. */
OUTPUT_FORMAT("elf32-i386")
ENTRY(_start)

STACK_SIZE = 0x1800;
INTERRUPT_STACK_SIZE = 0x400;
_scratch_paragraphs = 0x31C;  /* dos/runtime/Scratch.h */

SECTIONS
{
  /* The EXE header, 32 bytes before the code in the file. */
  .header 0xE0 : AT(0xE0) {
    SHORT(0x5A4D)                       /* "MZ" */
    SHORT(_file_bytes % 512)            /* bytes in the last page */
    SHORT((_file_bytes + 511) / 512)    /* pages of 512 bytes */
    SHORT(0)                            /* relocations */
    SHORT(2)                            /* header paragraphs */
    SHORT(0)                            /* paragraphs needed beyond the image: the program */
    SHORT(0xFFFF)                       /* checks them itself, and gets all there are, as a .COM */
    SHORT(0xFFF0)                       /* SS:SP the PSP's end, as a .COM has it before the */
    SHORT(0x100)                        /* program sets its own: in memory DOS surely gave */
    SHORT(0)                            /* checksum */
    SHORT(0x100)                        /* IP */
    SHORT(0xFFF0)                       /* CS: the PSP's segment */
    SHORT(0x1C)                         /* where relocations would be */
    SHORT(0)                            /* overlay */
    LONG(0)
  }
  . = 0x100;
  .text : {
    KEEP(*(.start))
    *(.text .text.*)
    *(.font)
  }
  /* The Hercules font lies in the code segment. */
  _font_paragraph = 0;
  _text_end = .;
  _data_load = ALIGN(16);
  _data_paragraph = _data_load / 16;

  .data 0 : AT(_data_load) {
    /* Each kind sorted by alignment, the largest first: the least padding between the objects. */
    *(SORT_BY_ALIGNMENT(.rodata*))
    *(SORT_BY_ALIGNMENT(.data*))
    . = ALIGN(4);
    __init_array_start = .;
    KEEP(*(SORT(.init_array.*)))
    KEEP(*(.init_array))
    __init_array_end = .;
    . = ALIGN(16);
  }
  _data_file_end = _data_load + SIZEOF(.data);

  .bss (NOLOAD) : AT(_data_file_end) {
    __bss_start = .;
    *(SORT_BY_ALIGNMENT(.bss*))
    *(COMMON)
    . = ALIGN(16);
    __bss_end = .;
    . += INTERRUPT_STACK_SIZE;
    _interrupt_stack_top = .;
    . += STACK_SIZE;
    _stack_top = .;
  }
  _data_paragraphs = (_stack_top + 15) / 16;
  _file_bytes = _data_file_end - 0xE0;

  /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) *(.fini_array*) *(.dtors*) }

  /* The processor addresses each segment with 16 bits: nothing may lie beyond 64 KB. GCC's data
     addresses are 32-bit, so without these checks a larger program would link silently. */
  ASSERT(_text_end <= 0x10000, "BEELD.COM: the code does not fit its 64 KB segment")
  ASSERT(_stack_top <= 0xFFF0, "BEELD.COM: data, BSS and stack do not fit their 64 KB segment")
  ASSERT(_file_bytes < 0x20000, "BEELD.COM: the file is larger than its two segments")
}
