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
# GEHEUGEN.COM's start and its own parts (below) stay out of BEELD.COM.
list(FILTER dos_sources EXCLUDE REGEX "/(int21/MemoryTestMain|DosVideoRam|MemoryTestRun)\\.cpp$")
add_library(dos-objects OBJECT ${dos_sources} ${CMAKE_SOURCE_DIR}/dos/int21/Start.S ${CMAKE_SOURCE_DIR}/dos/Interrupts.S
  ${CMAKE_SOURCE_DIR}/dos/Raster.S)
add_dependencies(dos-objects dos-font)
target_include_directories(dos-objects PRIVATE ${CMAKE_SOURCE_DIR} ${dos_generated})
# Arguments in registers (every module, the assembly's calls included): less code and quicker calls.
set(dos_flags -m16 -march=i386 -mregparm=3 -msoft-float -Os -ffreestanding -fno-pie -fno-stack-protector -fno-asynchronous-unwind-tables
  -ffunction-sections -fdata-sections)
target_compile_options(dos-objects PRIVATE ${dos_flags}
  $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions -fno-rtti -fno-threadsafe-statics -nostdinc++ --param=min-pagesize=0
  ${BEELDORAMA_WARNINGS}>)

set(dos_elf ${CMAKE_BINARY_DIR}/beeld.elf)
set(dos_com ${CMAKE_BINARY_DIR}/BEELD.COM)
add_custom_command(OUTPUT ${dos_com}
  COMMAND ${BEELDORAMA_LD} -m elf_i386 --gc-sections --no-check-sections -nostdlib -T ${CMAKE_SOURCE_DIR}/dos/int21/Beeld.ld
    -o ${dos_elf} $<TARGET_OBJECTS:dos-objects>
  COMMAND ${BEELDORAMA_OBJCOPY} -O binary ${dos_elf} ${dos_com}
  DEPENDS dos-objects $<TARGET_OBJECTS:dos-objects> ${CMAKE_SOURCE_DIR}/dos/int21/Beeld.ld
  COMMAND_EXPAND_LISTS
  COMMENT "Linking BEELD.COM")
add_custom_target(dos ALL DEPENDS ${dos_com})

# GEHEUGEN.COM, the video memory test beside BEELD.COM: its start-up and layout are BEELD.COM's,
# its main the memory test's; the linker keeps only what that reaches.
file(GLOB memtest_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/memtest/*.cpp)
add_library(memtest-objects OBJECT ${memtest_sources} ${CMAKE_SOURCE_DIR}/dos/DosVideoRam.cpp
  ${CMAKE_SOURCE_DIR}/dos/MemoryTestRun.cpp ${CMAKE_SOURCE_DIR}/dos/int21/MemoryTestMain.cpp
  ${CMAKE_SOURCE_DIR}/dos/VideoPass.S)
target_include_directories(memtest-objects PRIVATE ${CMAKE_SOURCE_DIR} ${dos_generated})
target_compile_options(memtest-objects PRIVATE ${dos_flags}
  $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions -fno-rtti -fno-threadsafe-statics -nostdinc++ --param=min-pagesize=0
  ${BEELDORAMA_WARNINGS}>)
set(memtest_elf ${CMAKE_BINARY_DIR}/geheugen.elf)
set(memtest_com ${CMAKE_BINARY_DIR}/GEHEUGEN.COM)
# DosMain comes from the memory test's main: BEELD.COM's is left out of the objects given.
add_custom_command(OUTPUT ${memtest_com}
  COMMAND ${BEELDORAMA_LD} -m elf_i386 --gc-sections --no-check-sections -nostdlib -T ${CMAKE_SOURCE_DIR}/dos/int21/Beeld.ld
    -o ${memtest_elf} $<TARGET_OBJECTS:memtest-objects> $<FILTER:$<TARGET_OBJECTS:dos-objects>,EXCLUDE,/int21/Main\.cpp\.o$>
  COMMAND ${BEELDORAMA_OBJCOPY} -O binary ${memtest_elf} ${memtest_com}
  DEPENDS dos-objects memtest-objects $<TARGET_OBJECTS:dos-objects> $<TARGET_OBJECTS:memtest-objects>
    ${CMAKE_SOURCE_DIR}/dos/int21/Beeld.ld
  COMMAND_EXPAND_LISTS
  COMMENT "Linking GEHEUGEN.COM")
add_custom_target(memtest-dos ALL DEPENDS ${memtest_com})

