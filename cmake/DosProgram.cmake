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

set(dos_generated ${CMAKE_BINARY_DIR}/generated)
beeldorama_font_header(${dos_generated}/dos/Mda9x14Font.h mda kMda9x14 .font)
# One target makes the header, so that BEELD.COM's objects and the boot floppy's do not both write it.
add_custom_target(dos-font DEPENDS ${dos_generated}/dos/Mda9x14Font.h)

file(GLOB dos_sources CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/app/*.cpp ${CMAKE_SOURCE_DIR}/catalogue/*.cpp
  ${CMAKE_SOURCE_DIR}/testscreens/*.cpp ${CMAKE_SOURCE_DIR}/platform/*.cpp
  ${CMAKE_SOURCE_DIR}/run/*.cpp ${CMAKE_SOURCE_DIR}/dos/*.cpp ${CMAKE_SOURCE_DIR}/dos/int21/*.cpp)
# DosMain apart, so that the tests' DOS programs can have their own.
list(FILTER dos_sources EXCLUDE REGEX "/dos/int21/Main\\.cpp$")
add_library(dos-objects OBJECT ${dos_sources} ${CMAKE_SOURCE_DIR}/dos/int21/Start.S ${CMAKE_SOURCE_DIR}/dos/Interrupts.S
  ${CMAKE_SOURCE_DIR}/dos/Raster.S ${CMAKE_SOURCE_DIR}/dos/RasterFill.S ${CMAKE_SOURCE_DIR}/dos/PngDeflate.S)
add_dependencies(dos-objects dos-font)
target_include_directories(dos-objects PRIVATE ${CMAKE_SOURCE_DIR} ${dos_generated})
# Arguments in registers (every module, the assembly's calls included): less code and quicker calls.
set(dos_flags -m16 -march=i386 -mregparm=3 -msoft-float -Os -ffreestanding -fno-pie -fno-stack-protector -fno-asynchronous-unwind-tables
  -ffunction-sections -fdata-sections)
target_compile_options(dos-objects PRIVATE ${dos_flags}
  $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions -fno-rtti -fno-threadsafe-statics -nostdinc++ --param=min-pagesize=0
  ${BEELDORAMA_WARNINGS}>)

# The places in the C++ structures that the assembly reads, from the structures themselves.
set(raster_offsets ${dos_generated}/dos/RasterOffsets.inc)
add_custom_command(OUTPUT ${raster_offsets}
  COMMAND ${CMAKE_CXX_COMPILER} ${dos_flags} -std=c++20 -fno-exceptions -fno-rtti -nostdinc++ -DBEELDORAMA_ASM_PLACES
    -I${CMAKE_SOURCE_DIR} -I${dos_generated} -MD -MF ${raster_offsets}.d -MT ${raster_offsets}
    -S -o ${raster_offsets}.s ${CMAKE_SOURCE_DIR}/dos/RasterOffsets.cpp
  COMMAND ${CMAKE_COMMAND} -DINPUT=${raster_offsets}.s -DOUTPUT=${raster_offsets} -DSOURCE=dos/RasterOffsets.cpp
    -P ${CMAKE_SOURCE_DIR}/cmake/AsmPlaces.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/dos/RasterOffsets.cpp ${CMAKE_SOURCE_DIR}/cmake/AsmPlaces.cmake
  DEPFILE ${raster_offsets}.d
  COMMAND_EXPAND_LISTS
  COMMENT "Generating the assembly's places in the raster target")
add_custom_target(dos-raster-offsets DEPENDS ${raster_offsets})
add_dependencies(dos-objects dos-raster-offsets)
set_source_files_properties(${CMAKE_SOURCE_DIR}/dos/Raster.S ${CMAKE_SOURCE_DIR}/dos/RasterFill.S PROPERTIES
  OBJECT_DEPENDS ${raster_offsets})

# A DOS program of DOS's services and the PC machine with the main of the source given (a file
# of its own, as dos/int21/Main.cpp), linked as BEELD.COM is.
function(beeldorama_dos_program target com main)
  add_library(${target}-main OBJECT ${main})
  add_dependencies(${target}-main dos-font)
  target_include_directories(${target}-main PRIVATE ${CMAKE_SOURCE_DIR} ${dos_generated})
  target_compile_options(${target}-main PRIVATE ${dos_flags} -fno-exceptions -fno-rtti -fno-threadsafe-statics
    -nostdinc++ --param=min-pagesize=0 ${BEELDORAMA_WARNINGS})
  get_filename_component(name ${com} NAME_WE)
  set(elf ${CMAKE_BINARY_DIR}/${name}.elf)
  string(TOLOWER ${elf} elf)
  add_custom_command(OUTPUT ${com}
    COMMAND ${BEELDORAMA_LD} -m elf_i386 --gc-sections --no-check-sections -nostdlib -T ${CMAKE_SOURCE_DIR}/dos/int21/Beeld.ld
      -o ${elf} $<TARGET_OBJECTS:dos-objects> $<TARGET_OBJECTS:${target}-main>
    COMMAND ${BEELDORAMA_OBJCOPY} -O binary ${elf} ${com}
    DEPENDS dos-objects ${target}-main $<TARGET_OBJECTS:dos-objects> $<TARGET_OBJECTS:${target}-main>
      ${CMAKE_SOURCE_DIR}/dos/int21/Beeld.ld
    COMMAND_EXPAND_LISTS
    COMMENT "Linking ${name}.COM")
  add_custom_target(${target} ALL DEPENDS ${com})
endfunction()

set(dos_com ${CMAKE_BINARY_DIR}/BEELD.COM)
beeldorama_dos_program(dos ${dos_com} ${CMAKE_SOURCE_DIR}/dos/int21/Main.cpp)
