/* BEELD.COM: the code in the segment DOS loads the file into, at 0100h; read-only data, data,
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

  /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) *(.fini_array*) *(.dtors*) }

  /* The processor addresses each segment with 16 bits: nothing may lie beyond 64 KB. GCC's data
     addresses are 32-bit, so without these checks a larger program would link silently. */
  ASSERT(_text_end <= 0x10000, "BEELD.COM: the code does not fit its 64 KB segment")
  ASSERT(_stack_top <= 0xFFF0, "BEELD.COM: data, BSS and stack do not fit their 64 KB segment")
  ASSERT(_data_file_end <= 0xFF00, "BEELD.COM: the file is too large for a .COM program")
}
