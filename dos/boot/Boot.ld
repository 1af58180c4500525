/* The program on its boot floppy: the code from offset 0 of the segment the boot sector loads it
   into (1000h); read-only data, data, BSS, the interrupt handlers' stack and the program's stack
   in a segment of their own, as in BEELD.COM. BootStart.S copies the data to segment 3000h: a
   64 KB page of its own, so no buffer there crosses a page of the floppy's DMA; the snapshots'
   scratch segment (dos/runtime/Scratch.h) is the 64 KB page after it, 4000h. */
OUTPUT_FORMAT("elf32-i386")
ENTRY(_start)

/* Smaller than BEELD.COM's, for the floppy's file system: the vga walk in QEMU used 3,883 bytes
   of the program's stack and 182 of the handlers': about 1 KB and twice as much kept. */
STACK_SIZE = 0x1380;
INTERRUPT_STACK_SIZE = 0x180;

SECTIONS
{
  . = 0;
  .text : {
    KEEP(*(.start))
    *(.text .text.*)
  }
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
  _data_bytes = SIZEOF(.data);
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

  /* The Hercules font in a segment of its own after the data in the file, where neither segment
     has room for it. */
  _font_load = ALIGN(_data_file_end, 16);
  _font_paragraph = _font_load / 16;
  .font 0 : AT(_font_load) {
    *(.font)
  }
  _file_end = _font_load + SIZEOF(.font);

  /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) *(.fini_array*) *(.dtors*) }

  ASSERT(_text_end <= 0x10000, "boot program: the code does not fit its 64 KB segment")
  ASSERT(_stack_top <= 0xFFF0, "boot program: data, BSS and stack do not fit their 64 KB segment")
  /* Loaded at 10000h, the file must end below the data's segment at 30000h. */
  ASSERT(_file_end <= 0x20000, "boot program: the file overlaps its data segment")
}
