# `cmake --install` in Debian's layout, and `cpack -G DEB`. The program goes into bin/, its
# front-end modules into a folder of its own under lib/, which the program finds from its own
# folder (so any prefix works); BEELD.COM, GEHEUGEN.COM, the disk images and the web page, where they were built,
# under share/beeldorama/; the man page, the desktop entry, the icon and the documentation where
# Debian looks for them.
include(GNUInstallDirs)
set(BEELDORAMA_MAINTAINER "Beeldorama developers <beeldorama@example.org>" CACHE STRING
  "The .deb's maintainer, name and address")

set(module_dir ${CMAKE_INSTALL_LIBDIR}/beeldorama)
file(RELATIVE_PATH module_folder ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${module_dir})
set_source_files_properties(host/LoadedFrontEnds.cpp PROPERTIES COMPILE_DEFINITIONS
  BEELDORAMA_MODULE_FOLDER="${module_folder}")

install(TARGETS beeldorama RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Loaded with dlopen, never linked against: plain files, not executables.
install(TARGETS beeldorama-terminal beeldorama-window LIBRARY DESTINATION ${module_dir}
  PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

set(BEELDORAMA_DATA_DIR ${CMAKE_INSTALL_FULL_DATADIR}/beeldorama)
set(BEELDORAMA_DOC_DIR ${CMAKE_INSTALL_FULL_DOCDIR})
string(TOLOWER "${BEELDORAMA_DOC_DIR}" BEELDORAMA_DOC_DIR)
foreach(file BEELD.COM GEHEUGEN.COM BEELD.IMG BEELD-720K.IMG BEELD-1200K.IMG BEELD.ISO)
  install(FILES ${CMAKE_BINARY_DIR}/${file} DESTINATION ${CMAKE_INSTALL_DATADIR}/beeldorama OPTIONAL)
endforeach()
foreach(file index.html page.js beeldorama.js beeldorama.wasm)
  install(FILES ${CMAKE_BINARY_DIR}/web/${file} DESTINATION ${CMAKE_INSTALL_DATADIR}/beeldorama/web OPTIONAL)
endforeach()

# Debian keeps man pages and changelogs compressed, without a time stamp in the gzip header.
set(data_out ${CMAKE_BINARY_DIR}/data)
configure_file(${CMAKE_SOURCE_DIR}/data/beeldorama.1 ${data_out}/beeldorama.1 @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/data/changelog ${data_out}/changelog @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/data/copyright ${data_out}/copyright @ONLY)
find_program(BEELDORAMA_GZIP gzip REQUIRED)
foreach(file beeldorama.1 changelog)
  add_custom_command(OUTPUT ${data_out}/${file}.gz
    COMMAND ${BEELDORAMA_GZIP} -9 -n -c ${data_out}/${file} > ${data_out}/${file}.gz
    DEPENDS ${data_out}/${file})
endforeach()
add_custom_target(install-data ALL DEPENDS ${data_out}/beeldorama.1.gz ${data_out}/changelog.gz)

install(FILES ${data_out}/beeldorama.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/data/beeldorama.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/data/beeldorama.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/beeldorama)
install(FILES ${data_out}/changelog.gz ${data_out}/copyright DESTINATION ${doc_dir})
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${doc_dir})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/ DESTINATION ${doc_dir}/docs)

set(CPACK_PACKAGE_NAME beeldorama)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${BEELDORAMA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "display tester for the screen modes of old PCs")
# CPack puts the summary first and indents these lines, an empty one as " .".
set(CPACK_PACKAGE_DESCRIPTION "Beeldorama finds out which of ten standard PC screen modes (text, CGA,
Hercules, EGA, VGA and MCGA) a display adapter can show, lists them with a
Dutch verdict, and shows a test screen in any mode that works. It runs on an
emulated PC with one of nine adapters, in a window, in a terminal or headless.

For a real PC the package holds the same program as BEELD.COM for DOS, boot
floppies of 1.44 MB, 720 KB and 1.2 MB that start it with no DOS, and a
bootable CD image. The user interface is in Dutch.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries' packages worked out by dpkg-shlibdeps, and the fonts the program draws with.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-pc")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
# The paths the man page names are the configured prefix's: a package is built with /usr.
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
include(CPack)
