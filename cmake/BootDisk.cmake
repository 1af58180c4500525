# The `bootdisk` target: BEELD.IMG in the build folder, a 1.44 MB FAT12 floppy that boots into the program with
# no DOS, and that DOS reads as a disk holding BEELD.COM, BEELD.CFG and LEESMIJ.TXT. The boot
# sector and the program booted from it (the program's objects and dos/'s, with the floppy's
# services in dos/boot/ in place of DOS's) are ours; mtools formats the disk and copies the files.
# The program lies in the reserved sectors after the boot sector, where no file can move it.
# Run as a script (-P) it writes the image; included, it defines the target.
if(CMAKE_SCRIPT_MODE_FILE)
  file(SIZE ${PROGRAM} program_bytes)
  math(EXPR reserved "1 + (${program_bytes} + 511) / 512")
  file(REMOVE ${IMAGE})
  execute_process(COMMAND ${MFORMAT} -i ${IMAGE} -C -f 1440 -v BEELDORAMA -N 19900101 -R ${reserved} -B ${BOOT_SECTOR} ::
    COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND dd if=${PROGRAM} of=${IMAGE} bs=512 seek=1 conv=notrunc status=none COMMAND_ERROR_IS_FATAL ANY)
  # DOS's text files end their lines in CR LF: -t makes them so.
  execute_process(COMMAND ${MCOPY} -i ${IMAGE} -m ${DOS_PROGRAM} ::BEELD.COM COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${MCOPY} -i ${IMAGE} -t -m ${SETTINGS} ::BEELD.CFG COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${MCOPY} -i ${IMAGE} -t -m ${README} ::LEESMIJ.TXT COMMAND_ERROR_IS_FATAL ANY)
  return()
endif()

if(NOT TARGET dos-objects)
  return()
endif()
find_program(BEELDORAMA_MFORMAT NAMES mformat)
find_program(BEELDORAMA_MCOPY NAMES mcopy)
if(NOT BEELDORAMA_MFORMAT OR NOT BEELDORAMA_MCOPY)
  message(STATUS "mtools not found: no bootdisk target")
  return()
endif()

set(boot_dir ${CMAKE_SOURCE_DIR}/dos/boot)
# The program's folders, run/ and dos/'s PC with the floppy's services of dos/boot/ in place of DOS's
# of dos/int21/. Arguments in registers: the 16-bit code is then small enough for one
# segment with the floppy's file system.
file(GLOB boot_sources CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/app/*.cpp ${CMAKE_SOURCE_DIR}/catalogue/*.cpp
  ${CMAKE_SOURCE_DIR}/testscreens/*.cpp ${CMAKE_SOURCE_DIR}/platform/*.cpp
  ${CMAKE_SOURCE_DIR}/run/*.cpp ${CMAKE_SOURCE_DIR}/dos/*.cpp ${boot_dir}/*.cpp)
add_library(boot-objects OBJECT ${boot_sources} ${CMAKE_SOURCE_DIR}/dos/Interrupts.S ${CMAKE_SOURCE_DIR}/dos/Raster.S
  ${CMAKE_SOURCE_DIR}/dos/RasterFill.S ${CMAKE_SOURCE_DIR}/dos/PngDeflate.S ${boot_dir}/BootStart.S)
add_dependencies(boot-objects dos-font dos-raster-offsets)
target_include_directories(boot-objects PRIVATE ${CMAKE_SOURCE_DIR} ${dos_generated})
target_compile_options(boot-objects PRIVATE ${dos_flags}
  $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions -fno-rtti -fno-threadsafe-statics -nostdinc++ --param=min-pagesize=0
  ${BEELDORAMA_WARNINGS}>)
add_library(boot-sector-objects OBJECT ${boot_dir}/BootSector.S)
target_compile_options(boot-sector-objects PRIVATE -m16)

set(boot_elf ${CMAKE_BINARY_DIR}/beeldboot.elf)
set(boot_program ${CMAKE_BINARY_DIR}/beeldboot.bin)
set(boot_sector_elf ${CMAKE_BINARY_DIR}/bootsector.elf)
set(boot_sector ${CMAKE_BINARY_DIR}/bootsector.bin)
set(boot_image ${CMAKE_BINARY_DIR}/BEELD.IMG)
add_custom_command(OUTPUT ${boot_program}
  COMMAND ${BEELDORAMA_LD} -m elf_i386 --gc-sections --no-check-sections -nostdlib -T ${boot_dir}/Boot.ld
    -o ${boot_elf} $<TARGET_OBJECTS:boot-objects>
  COMMAND ${BEELDORAMA_OBJCOPY} -O binary ${boot_elf} ${boot_program}
  DEPENDS boot-objects $<TARGET_OBJECTS:boot-objects> ${boot_dir}/Boot.ld
  COMMAND_EXPAND_LISTS
  COMMENT "Linking the boot floppy's program")
add_custom_command(OUTPUT ${boot_sector}
  COMMAND ${BEELDORAMA_LD} -m elf_i386 -Ttext=0x7C00 -e _start -o ${boot_sector_elf} $<TARGET_OBJECTS:boot-sector-objects>
  COMMAND ${BEELDORAMA_OBJCOPY} -O binary ${boot_sector_elf} ${boot_sector}
  DEPENDS boot-sector-objects $<TARGET_OBJECTS:boot-sector-objects>
  COMMAND_EXPAND_LISTS
  COMMENT "Linking the boot sector")
add_custom_command(OUTPUT ${boot_image}
  COMMAND ${CMAKE_COMMAND} -DMFORMAT=${BEELDORAMA_MFORMAT} -DMCOPY=${BEELDORAMA_MCOPY} -DIMAGE=${boot_image}
    -DPROGRAM=${boot_program} -DBOOT_SECTOR=${boot_sector} -DDOS_PROGRAM=${dos_com}
    -DSETTINGS=${boot_dir}/BEELD.CFG -DREADME=${boot_dir}/LEESMIJ.TXT -P ${CMAKE_SOURCE_DIR}/cmake/BootDisk.cmake
  DEPENDS ${boot_program} ${boot_sector} ${dos_com} ${boot_dir}/BEELD.CFG ${boot_dir}/LEESMIJ.TXT
    ${CMAKE_SOURCE_DIR}/cmake/BootDisk.cmake
  COMMENT "Writing BEELD.IMG")
add_custom_target(bootdisk ALL DEPENDS ${boot_image})
# BEELD.COM first, by its own target: otherwise make would run its link here too, at the same time.
add_dependencies(bootdisk dos)
