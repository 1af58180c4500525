# Fails when a folder includes a project header from a layer it must not see.
# The program sees itself and platform; platform sees only itself; pc sees only the machine
# interface of platform and the line's and the fill's walks, which a machine's own drawing follows
# step for step; run (the run without a person, for both machines) sees only itself and the
# machine interface; host's wings see pc, run, the machine interface and the wings below them (the
# files wing, the lowest, only itself and run's texts of file errors); the front-ends see the
# shared wings and host's own run, never one another; host's top sees everything.
set(allowed_app "app|catalogue|testscreens|platform")
set(allowed_catalogue "catalogue|platform")
set(allowed_testscreens "testscreens|catalogue|platform")
set(allowed_platform "platform")
set(allowed_pc "pc|memtest|platform/Machine\\.h|platform/Types\\.h|platform/BiosModes\\.h|platform/LineWalk\\.h|platform/FillWalk\\.h|platform/DisplayClass\\.h")
set(machine_interface "platform/Machine\\.h|platform/Types\\.h|platform/BiosModes\\.h|platform/PcKeyTable\\.h|platform/PcColours\\.h")
# The run layer serves both machines: it sees only itself and the machine interface.
set(allowed_run "run|${machine_interface}")
# The memory test is a program beside the main one: the machine interface, the run layer's texts
# and the display's kind.
set(allowed_memtest "memtest|run|${machine_interface}|platform/DisplayClass\\.h")
set(machine "pc|run|memtest|${machine_interface}")
set(host_run "host/(FrontEnd|KeyWait|Session|Settings|SignalHandlers|StopSignals|TimerWait|Typematic|VisualBell)\\.h")
set(allowed_host/files "host/files|run/FileTexts\\.h")
set(allowed_host/screen "${machine}|host/screen|host/files")
set(allowed_host/sound "${machine}|host/sound")
set(allowed_host/script "${machine}|host/script|host/screen|host/files|host/Session\\.h")
set(shared_wings "${machine}|host/script|host/screen|host/files|host/sound|${host_run}")
set(allowed_host/headless "${shared_wings}|host/headless")
set(allowed_host/terminal "${shared_wings}|host/terminal")
set(allowed_host/window "${shared_wings}|host/window")
set(allowed_host/verdict "${machine}|host/verdict|host/screen|host/files")
set(allowed_host/fontgen "${machine}|host/screen|host/fontgen")
set(allowed_host/gallery "${machine}|host/screen|host/gallery")
set(allowed_host/web "${shared_wings}|host/web|host/fontgen")
# dos is the real PC under the program: the machine interface, the run layer, and the program it
# starts; beside it two service layers that see it and never each other: DOS's (int21) and the boot
# floppy's.
set(allowed_dos "dos/((machine|session|runtime|encoders)/)?[A-Za-z0-9]+\\.h|run|memtest|app|catalogue|testscreens|platform")
foreach(part machine session runtime encoders)
  set(allowed_dos/${part} "${allowed_dos}")
endforeach()
set(allowed_dos/int21 "${allowed_dos}|dos/int21")
set(allowed_dos/boot "${allowed_dos}|dos/boot")

set(failures "")
foreach(layer app catalogue testscreens platform run memtest pc
        host/files host/screen host/sound host/script host/verdict host/headless host/terminal host/window host/fontgen host/gallery host/web
        dos dos/machine dos/session dos/runtime dos/encoders dos/int21 dos/boot)
  file(GLOB files ${SOURCE_DIR}/${layer}/*.h ${SOURCE_DIR}/${layer}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${file} includes REGEX "^#include \"")
    foreach(line ${includes})
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
      if(NOT header MATCHES "^(${allowed_${layer}})(/|$)" AND NOT header MATCHES "^(${allowed_${layer}})$")
        string(APPEND failures "${file}: ${header}\n")
      endif()
    endforeach()
    # The program's folders, run and dos also build for DOS: no hosted library headers.
    if(layer MATCHES "^(app|catalogue|testscreens|platform|run|memtest|dos|dos/[a-z0-9]+)$")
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
