# The two steps every 16-bit build here takes: BEELD.COM's, GEHEUGEN.COM's, and the boot floppy's
# program and sector.

# Arguments in registers (every module, the assembly's calls included): less code and quicker calls,
# and small enough for one segment with the floppy's file system.
set(beeldorama_real_mode_flags -m16 -march=i386 -mregparm=3 -msoft-float -Os -ffreestanding -fno-pie -fno-stack-protector
  -fno-asynchronous-unwind-tables -ffunction-sections -fdata-sections)
set(beeldorama_real_mode_generated ${CMAKE_BINARY_DIR}/generated)

# beeldorama_real_mode_objects(NAME [ONLY] FOLDERS folder... [EXCLUDE regex] SOURCES file...): every
# .cpp of the program's folders (BEELDORAMA_PROGRAM_FOLDERS, left out with ONLY) and of the folders
# given but those matching EXCLUDE, and the sources given, compiled for 16-bit real mode (386
# instructions, no x87) into an object library.
function(beeldorama_real_mode_objects name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "ONLY" "EXCLUDE" "FOLDERS;SOURCES")
  set(globs)
  if(NOT arg_ONLY)
    list(TRANSFORM BEELDORAMA_PROGRAM_FOLDERS REPLACE "(.+)" "${CMAKE_SOURCE_DIR}/\\1/*.cpp" OUTPUT_VARIABLE globs)
  endif()
  list(TRANSFORM arg_FOLDERS REPLACE "(.+)" "${CMAKE_SOURCE_DIR}/\\1/*.cpp" OUTPUT_VARIABLE folder_globs)
  set(sources)
  if(globs OR folder_globs)
    file(GLOB sources CONFIGURE_DEPENDS ${globs} ${folder_globs})
  endif()
  if(arg_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${arg_EXCLUDE}")
  endif()
  add_library(${name} OBJECT ${sources} ${arg_SOURCES})
  add_dependencies(${name} dos-font)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${beeldorama_real_mode_generated})
  target_compile_options(${name} PRIVATE ${beeldorama_real_mode_flags}
    $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions -fno-rtti -fno-threadsafe-statics -nostdinc++ --param=min-pagesize=0
    ${BEELDORAMA_WARNINGS}>)
endfunction()

# beeldorama_real_mode_link(BINARY ELF OBJECTS library... COMMENT LD_OPTIONS option... DEPENDS file...):
# the object libraries OBJECTS linked by ld into ELF (kept for the tests' disassembly) and copied out
# as the flat binary BINARY.
function(beeldorama_real_mode_link)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "BINARY;ELF;COMMENT" "OBJECTS;LD_OPTIONS;DEPENDS")
  list(TRANSFORM arg_OBJECTS REPLACE "(.+)" "$<TARGET_OBJECTS:\\1>" OUTPUT_VARIABLE objects)
  add_custom_command(OUTPUT ${arg_BINARY}
    COMMAND ${BEELDORAMA_LD} -m elf_i386 ${arg_LD_OPTIONS} -o ${arg_ELF} ${objects}
    COMMAND ${BEELDORAMA_OBJCOPY} -O binary ${arg_ELF} ${arg_BINARY}
    DEPENDS ${arg_OBJECTS} ${objects} ${arg_DEPENDS}
    COMMAND_EXPAND_LISTS
    COMMENT ${arg_COMMENT})
endfunction()
