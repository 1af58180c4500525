# The `dos` target: BEELD.COM at the top of the build tree. The program's folders, run/, dos/'s PC
# and DOS's services in dos/int21/ are compiled for 16-bit real mode (386 instructions, no x87),
# linked by ld with dos/int21/Beeld.ld into a flat .COM file. Only with GCC, and not in the
# sanitizer or fuzz builds.
option(BEELDORAMA_DOS "Build BEELD.COM for DOS" ON)
if(NOT BEELDORAMA_DOS OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR BEELDORAMA_SANITIZE OR BEELDORAMA_FUZZ)
  return()
endif()
enable_language(ASM)
find_program(BEELDORAMA_LD NAMES ld REQUIRED)
find_program(BEELDORAMA_OBJCOPY NAMES objcopy REQUIRED)

include(${CMAKE_CURRENT_LIST_DIR}/RealMode.cmake)
beeldorama_font_header(${beeldorama_real_mode_generated}/dos/Mda9x14Font.h mda kMda9x14 .font)
# One target makes the header, so that BEELD.COM's objects and the boot floppy's do not both write it.
add_custom_target(dos-font DEPENDS ${beeldorama_real_mode_generated}/dos/Mda9x14Font.h)

set(dos_com ${CMAKE_BINARY_DIR}/BEELD.COM)
# GEHEUGEN.COM's main (below) stays out.
beeldorama_real_mode_objects(dos-objects FOLDERS dos/machine dos/session dos/runtime dos/encoders dos/int21
  EXCLUDE "/int21/MemoryTestMain\\.cpp$" SOURCES ${CMAKE_SOURCE_DIR}/dos/int21/Start.S ${CMAKE_SOURCE_DIR}/dos/machine/Interrupts.S ${CMAKE_SOURCE_DIR}/dos/machine/Raster.S)
beeldorama_real_mode_link(BINARY ${dos_com} ELF ${CMAKE_BINARY_DIR}/beeld.elf OBJECTS dos-objects COMMENT "Linking BEELD.COM"
  LD_OPTIONS --gc-sections --no-check-sections -nostdlib -T ${CMAKE_SOURCE_DIR}/dos/int21/Beeld.ld
  DEPENDS ${CMAKE_SOURCE_DIR}/dos/int21/Beeld.ld)
# BEELD /? shows the version.
set_source_files_properties(${CMAKE_SOURCE_DIR}/dos/int21/Start.S PROPERTIES
  COMPILE_DEFINITIONS BEELDORAMA_VERSION="${PROJECT_VERSION}")
add_custom_target(dos ALL DEPENDS ${dos_com})

# GEHEUGEN.COM, the video memory test beside BEELD.COM: BEELD.COM's objects, start-up and layout
# with the memory test's main in place of the program's; the linker keeps only what that reaches.
beeldorama_real_mode_objects(memtest-objects WITHOUT_PROGRAM
  SOURCES ${CMAKE_SOURCE_DIR}/dos/int21/MemoryTestMain.cpp ${CMAKE_SOURCE_DIR}/dos/machine/VideoPass.S)
set(memtest_com ${CMAKE_BINARY_DIR}/GEHEUGEN.COM)
beeldorama_real_mode_link(BINARY ${memtest_com} ELF ${CMAKE_BINARY_DIR}/geheugen.elf OBJECTS memtest-objects
  COMMENT "Linking GEHEUGEN.COM"
  LD_OPTIONS --gc-sections --no-check-sections -nostdlib -T ${CMAKE_SOURCE_DIR}/dos/int21/Beeld.ld
  MORE_OBJECTS $<FILTER:$<TARGET_OBJECTS:dos-objects>,EXCLUDE,/int21/Main\\.cpp\\.o$>
  DEPENDS dos-objects $<TARGET_OBJECTS:dos-objects> ${CMAKE_SOURCE_DIR}/dos/int21/Beeld.ld)
add_custom_target(memtest-dos ALL DEPENDS ${memtest_com})
