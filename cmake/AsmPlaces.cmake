# Run as a script (-P): the lines "@place DEFINITION" of the compiler's assembly INPUT, each
# DEFINITION a line of OUTPUT, for the assembly to include. Written only when it changes.
file(STRINGS ${INPUT} places REGEX "^@place ")
list(TRANSFORM places REPLACE "^@place " "")
list(JOIN places "\n" text)
set(text "/* Generated from ${SOURCE} at build time. */\n${text}\n")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
endif()
if(NOT "${old}" STREQUAL "${text}")
  file(WRITE ${OUTPUT} "${text}")
endif()
