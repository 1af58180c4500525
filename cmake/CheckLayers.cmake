# Fails when a folder includes a project header from a layer it must not see.
# The program sees itself and platform; platform sees only itself; pc sees only the machine
# interface of platform; host sees everything.
set(allowed_app "app|catalogue|testscreens|platform")
set(allowed_catalogue "catalogue|platform")
set(allowed_testscreens "testscreens|catalogue|platform")
set(allowed_platform "platform")
set(allowed_pc "pc|platform/Machine\\.h|platform/Types\\.h")
# dos is the real PC under the program: the machine interface, and the program it starts.
set(allowed_dos "dos|app|catalogue|testscreens|platform")

set(failures "")
foreach(layer app catalogue testscreens platform pc dos)
  file(GLOB files ${SOURCE_DIR}/${layer}/*.h ${SOURCE_DIR}/${layer}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${file} includes REGEX "^#include \"")
    foreach(line ${includes})
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
      if(NOT header MATCHES "^(${allowed_${layer}})(/|$)" AND NOT header MATCHES "^(${allowed_${layer}})$")
        string(APPEND failures "${file}: ${header}\n")
      endif()
    endforeach()
    # The program's folders and dos also build for DOS: no hosted library headers.
    if(NOT layer STREQUAL "pc")
      file(STRINGS ${file} system_includes REGEX "^#include <")
      foreach(line ${system_includes})
        if(NOT line MATCHES "^#include <(stddef|stdint)\\.h>")
          string(APPEND failures "${file}: ${line}\n")
        endif()
      endforeach()
    endif()
  endforeach()
endforeach()

if(failures)
  message(FATAL_ERROR "Includes across the layers:\n${failures}")
endif()
