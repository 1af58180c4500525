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

# The assembly that the PC machine and its encoders need, BEELD.COM's and the boot floppy's alike.
set(dos_machine_assembly ${CMAKE_SOURCE_DIR}/dos/machine/Interrupts.S ${CMAKE_SOURCE_DIR}/dos/machine/Raster.S
  ${CMAKE_SOURCE_DIR}/dos/machine/RasterFill.S ${CMAKE_SOURCE_DIR}/dos/encoders/PngDeflate.S)

# The places in the C++ structures that the assembly reads, from the structures themselves.
set(raster_offsets ${beeldorama_real_mode_generated}/dos/machine/RasterOffsets.inc)
get_filename_component(raster_offsets_dir ${raster_offsets} DIRECTORY)
add_custom_command(OUTPUT ${raster_offsets}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${raster_offsets_dir}
  COMMAND ${CMAKE_CXX_COMPILER} ${beeldorama_real_mode_flags} -std=c++20 -fno-exceptions -fno-rtti -nostdinc++
    -DBEELDORAMA_ASM_PLACES -I${CMAKE_SOURCE_DIR} -I${beeldorama_real_mode_generated}
    -MD -MF ${raster_offsets}.d -MT ${raster_offsets}
    -S -o ${raster_offsets}.s ${CMAKE_SOURCE_DIR}/dos/machine/RasterOffsets.cpp
  COMMAND ${CMAKE_COMMAND} -DINPUT=${raster_offsets}.s -DOUTPUT=${raster_offsets} -DSOURCE=dos/machine/RasterOffsets.cpp
    -P ${CMAKE_SOURCE_DIR}/cmake/AsmPlaces.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/dos/machine/RasterOffsets.cpp ${CMAKE_SOURCE_DIR}/cmake/AsmPlaces.cmake
  DEPFILE ${raster_offsets}.d
  COMMAND_EXPAND_LISTS
  COMMENT "Generating the assembly's places in the raster target")
add_custom_target(dos-raster-offsets DEPENDS ${raster_offsets})
set_source_files_properties(${CMAKE_SOURCE_DIR}/dos/machine/Raster.S ${CMAKE_SOURCE_DIR}/dos/machine/RasterFill.S
  PROPERTIES OBJECT_DEPENDS ${raster_offsets})

set(dos_com ${CMAKE_BINARY_DIR}/BEELD.COM)
# The mains apart (beeldorama_dos_program): BEELD.COM's, and those of the programs beside it.
beeldorama_real_mode_objects(dos-objects FOLDERS dos/machine dos/session dos/runtime dos/encoders dos/int21
  EXCLUDE "/int21/(Main|MemoryTestMain)\\.cpp$" SOURCES ${CMAKE_SOURCE_DIR}/dos/int21/Start.S ${dos_machine_assembly})
add_dependencies(dos-objects dos-raster-offsets)
# BEELD /? shows the version.
set_source_files_properties(${CMAKE_SOURCE_DIR}/dos/int21/Start.S PROPERTIES
  COMPILE_DEFINITIONS BEELDORAMA_VERSION="${PROJECT_VERSION}")

# beeldorama_dos_program(TARGET COM SOURCE...): a DOS program of BEELD.COM's objects, start-up and
# layout with the DosMain of the sources given, linked as BEELD.COM is into COM (its ELF beside it,
# in lower case); the linker keeps only what that main reaches.
function(beeldorama_dos_program target com)
  beeldorama_real_mode_objects(${target}-main ONLY SOURCES ${ARGN})
  get_filename_component(name ${com} NAME_WE)
  string(TOLOWER ${name} elf)
  beeldorama_real_mode_link(BINARY ${com} ELF ${CMAKE_BINARY_DIR}/${elf}.elf OBJECTS dos-objects ${target}-main
    COMMENT "Linking ${name}.COM"
    LD_OPTIONS --gc-sections --no-check-sections -nostdlib -T ${CMAKE_SOURCE_DIR}/dos/int21/Beeld.ld
    DEPENDS ${CMAKE_SOURCE_DIR}/dos/int21/Beeld.ld)
  add_custom_target(${target} ALL DEPENDS ${com})
endfunction()

beeldorama_dos_program(dos ${dos_com} ${CMAKE_SOURCE_DIR}/dos/int21/Main.cpp)
# GEHEUGEN.COM, the video memory test beside BEELD.COM.
set(memtest_com ${CMAKE_BINARY_DIR}/GEHEUGEN.COM)
beeldorama_dos_program(memtest-dos ${memtest_com} ${CMAKE_SOURCE_DIR}/dos/int21/MemoryTestMain.cpp
  ${CMAKE_SOURCE_DIR}/dos/machine/VideoPass.S)
