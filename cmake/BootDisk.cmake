# The `bootdisk` target: BEELD.IMG in the build folder, a 1.44 MB FAT12 floppy that boots into the program with
# no DOS, beside the same on the other floppies of 386 and 486 PCs (BEELD-720K.IMG, BEELD-1200K.IMG), and that DOS reads as a disk holding BEELD.COM, GEHEUGEN.COM, GEHEUGEN.BIN (the memory test booted), BEELD.CFG and LEESMIJ.TXT. The boot
# sector and the program booted from it (the program's objects and dos/'s, with the floppy's
# services in dos/boot/ in place of DOS's) are ours; mtools formats the disk and copies the files.
# The program lies in the reserved sectors after the boot sector, where no file can move it.
# Run as a script (-P) it writes the image; included, it defines the target.
if(CMAKE_SCRIPT_MODE_FILE)
  file(SIZE ${PROGRAM} program_bytes)
  math(EXPR reserved "1 + (${program_bytes} + 511) / 512")
  file(REMOVE ${IMAGE})
  execute_process(COMMAND ${MFORMAT} -i ${IMAGE} -C -f ${SIZE} -v BEELDORAMA -N 19900101 -R ${reserved} -B ${BOOT_SECTOR} ::
    COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND dd if=${PROGRAM} of=${IMAGE} bs=512 seek=1 conv=notrunc status=none COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${MCOPY} -i ${IMAGE} -m ${DOS_PROGRAM} ::BEELD.COM COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${MCOPY} -i ${IMAGE} -m ${MEMTEST_PROGRAM} ::GEHEUGEN.COM COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${MCOPY} -i ${IMAGE} -m ${MEMTEST_BOOT} ::GEHEUGEN.BIN COMMAND_ERROR_IS_FATAL ANY)
  # DOS's text files end their lines in CR LF. Not through mcopy -t, which also ends them in the
  # 1Ah byte of old DOS editors: DOS reads a file to its length, and a line another computer's
  # editor adds after that byte would be lost to the floppy's reading of BEELD.CFG.
  foreach(pair "${SETTINGS}=BEELD.CFG" "${README}=LEESMIJ.TXT")
    string(REPLACE "=" ";" pair "${pair}")
    list(GET pair 0 source)
    list(GET pair 1 name)
    file(READ ${source} text)
    string(REPLACE "\n" "\r\n" text "${text}")
    file(WRITE ${IMAGE}.${name} "${text}")
    execute_process(COMMAND ${MCOPY} -i ${IMAGE} -m ${IMAGE}.${name} ::${name} COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE ${IMAGE}.${name})
  endforeach()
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
set(boot_program ${CMAKE_BINARY_DIR}/beeldboot.bin)
set(boot_sector ${CMAKE_BINARY_DIR}/bootsector.bin)
set(boot_image ${CMAKE_BINARY_DIR}/BEELD.IMG)
# The program's folders, run/ and dos/'s PC with the floppy's services of dos/boot/ in place of DOS's
# of dos/int21/.
beeldorama_real_mode_objects(boot-objects FOLDERS dos/machine dos/session dos/runtime dos/encoders dos/boot
  EXCLUDE "/boot/MemoryTestMain\\.cpp$"
  SOURCES ${dos_machine_assembly} ${boot_dir}/BootStart.S)
add_dependencies(boot-objects dos-raster-offsets)
beeldorama_real_mode_link(BINARY ${boot_program} ELF ${CMAKE_BINARY_DIR}/beeldboot.elf OBJECTS boot-objects
  COMMENT "Linking the boot floppy's program"
  LD_OPTIONS --gc-sections --no-check-sections -nostdlib -T ${boot_dir}/Boot.ld DEPENDS ${boot_dir}/Boot.ld)
# GEHEUGEN.BIN, the video memory test as a booted program of its own (the booted program has no
# room for it): the same objects with the memory test's main, started by the booted program when
# BEELD.CFG asks, as the boot sector starts that.
set(boot_memtest ${CMAKE_BINARY_DIR}/GEHEUGEN.BIN)
beeldorama_real_mode_objects(boot-memtest-objects FOLDERS dos/machine dos/session dos/runtime dos/encoders dos/boot
  EXCLUDE "/boot/BootMain\\.cpp$"
  SOURCES ${dos_machine_assembly} ${boot_dir}/BootStart.S ${CMAKE_SOURCE_DIR}/dos/machine/VideoPass.S)
add_dependencies(boot-memtest-objects dos-raster-offsets)
beeldorama_real_mode_link(BINARY ${boot_memtest} ELF ${CMAKE_BINARY_DIR}/geheugenboot.elf OBJECTS boot-memtest-objects
  COMMENT "Linking the boot floppy's memory test"
  LD_OPTIONS --gc-sections --no-check-sections -nostdlib -T ${boot_dir}/Boot.ld DEPENDS ${boot_dir}/Boot.ld)
add_library(boot-sector-objects OBJECT ${boot_dir}/BootSector.S)
target_include_directories(boot-sector-objects PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_options(boot-sector-objects PRIVATE -m16)
beeldorama_real_mode_link(BINARY ${boot_sector} ELF ${CMAKE_BINARY_DIR}/bootsector.elf OBJECTS boot-sector-objects
  COMMENT "Linking the boot sector" LD_OPTIONS -Ttext=0x7C00 -e _start)
# The floppy's LEESMIJ.TXT with the version in its title.
set(boot_readme ${CMAKE_BINARY_DIR}/generated/LEESMIJ-BOOT.TXT)
configure_file(${boot_dir}/LEESMIJ.TXT ${boot_readme} @ONLY)
# Each size as mformat knows it, in kilobytes: 1440 (3.5" HD), 720 (3.5" DD), 1200 (5.25" HD).
set(boot_images)
foreach(size 1440 720 1200)
  set(image ${boot_image})
  if(NOT size EQUAL 1440)
    set(image ${CMAKE_BINARY_DIR}/BEELD-${size}K.IMG)
  endif()
  get_filename_component(image_name ${image} NAME)
  add_custom_command(OUTPUT ${image}
    COMMAND ${CMAKE_COMMAND} -DMFORMAT=${BEELDORAMA_MFORMAT} -DMCOPY=${BEELDORAMA_MCOPY} -DIMAGE=${image}
      -DSIZE=${size} -DPROGRAM=${boot_program} -DBOOT_SECTOR=${boot_sector} -DDOS_PROGRAM=${dos_com}
      -DMEMTEST_PROGRAM=${memtest_com} -DMEMTEST_BOOT=${boot_memtest}
      -DSETTINGS=${boot_dir}/BEELD.CFG -DREADME=${boot_readme} -P ${CMAKE_SOURCE_DIR}/cmake/BootDisk.cmake
    DEPENDS ${boot_program} ${boot_sector} ${boot_memtest} ${dos_com} ${memtest_com} ${boot_dir}/BEELD.CFG ${boot_readme}
      ${CMAKE_SOURCE_DIR}/cmake/BootDisk.cmake
    COMMENT "Writing ${image_name}")
  list(APPEND boot_images ${image})
endforeach()
add_custom_target(bootdisk ALL DEPENDS ${boot_images})

# BEELD.ISO: a CD that boots the 1.44 MB floppy in the BIOS's floppy emulation (El Torito), for PCs
# with a CD drive and no floppy drive; the CD also holds BEELD.COM, GEHEUGEN.COM and LEESMIJ.TXT for DOS.
find_program(BEELDORAMA_XORRISO NAMES xorriso)
if(BEELDORAMA_XORRISO)
  set(cd_image ${CMAKE_BINARY_DIR}/BEELD.ISO)
  set(cd_tree ${CMAKE_BINARY_DIR}/cd-tree)
  add_custom_command(OUTPUT ${cd_image}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${cd_tree} ${cd_image}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${cd_tree}
    COMMAND ${CMAKE_COMMAND} -E copy ${boot_image} ${dos_com} ${memtest_com} ${cd_tree}
    COMMAND ${CMAKE_COMMAND} -E copy ${boot_readme} ${cd_tree}/LEESMIJ.TXT
    # A fixed date, so that the same sources give the same CD.
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=631152000 ${BEELDORAMA_XORRISO} -as mkisofs -quiet
      -o ${cd_image} -V BEELDORAMA -r -J -b BEELD.IMG -c BOOT.CAT ${cd_tree}
    DEPENDS ${boot_image} ${dos_com} ${memtest_com} ${boot_readme}
    COMMENT "Writing BEELD.ISO")
  add_custom_target(cdimage ALL DEPENDS ${cd_image})
  add_dependencies(cdimage bootdisk)
endif()
# BEELD.COM and GEHEUGEN.COM first, by their own targets: otherwise make would run their links here too, at the same time.
add_dependencies(bootdisk dos memtest-dos)
