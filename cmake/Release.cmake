# The `release` target: in release/ of the build tree, the downloads for a real PC, each named with
# the version: BEELD.COM and GEHEUGEN.COM with their LEESMIJ.TXT as a .zip, the boot floppies of every size, the CD,
# and SHA256SUMS over them. CMake makes the zip and the sums itself; the CD needs xorriso.
if(NOT TARGET bootdisk OR NOT TARGET cdimage)
  message(STATUS "mtools or xorriso not found: no release target")
  return()
endif()

set(release_dir ${CMAKE_BINARY_DIR}/release)
set(release_name beeldorama-${PROJECT_VERSION})
# BEELD.COM's LEESMIJ.TXT, in DOS's line ends, with the version in its title.
set(dos_readme ${CMAKE_BINARY_DIR}/generated/LEESMIJ-DOS.TXT)
configure_file(${CMAKE_SOURCE_DIR}/dos/int21/LEESMIJ.TXT ${dos_readme} @ONLY NEWLINE_STYLE DOS)

set(release_zip_tree ${CMAKE_BINARY_DIR}/release-zip)
set(release_files
  ${release_dir}/${release_name}-dos.zip
  ${release_dir}/${release_name}-1440k.img
  ${release_dir}/${release_name}-720k.img
  ${release_dir}/${release_name}-1200k.img
  ${release_dir}/${release_name}-cd.iso)
add_custom_command(OUTPUT ${release_files} ${release_dir}/SHA256SUMS
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${release_dir} ${release_zip_tree}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${release_dir} ${release_zip_tree}
  COMMAND ${CMAKE_COMMAND} -E copy ${dos_com} ${release_zip_tree}/BEELD.COM
  COMMAND ${CMAKE_COMMAND} -E copy ${memtest_com} ${release_zip_tree}/GEHEUGEN.COM
  COMMAND ${CMAKE_COMMAND} -E copy ${dos_readme} ${release_zip_tree}/LEESMIJ.TXT
  # A fixed date in the zip, so that the same sources give the same file.
  COMMAND ${CMAKE_COMMAND} -E chdir ${release_zip_tree} ${CMAKE_COMMAND} -E tar cf ${release_dir}/${release_name}-dos.zip
    --format=zip --mtime=1990-01-01 BEELD.COM GEHEUGEN.COM LEESMIJ.TXT
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/BEELD.IMG ${release_dir}/${release_name}-1440k.img
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/BEELD-720K.IMG ${release_dir}/${release_name}-720k.img
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/BEELD-1200K.IMG ${release_dir}/${release_name}-1200k.img
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/BEELD.ISO ${release_dir}/${release_name}-cd.iso
  # sha256sum's own format, which sha256sum -c reads.
  COMMAND ${CMAKE_COMMAND} -E chdir ${release_dir} ${CMAKE_COMMAND} -E sha256sum ${release_name}-dos.zip
    ${release_name}-1440k.img ${release_name}-720k.img ${release_name}-1200k.img ${release_name}-cd.iso
    > ${release_dir}/SHA256SUMS
  DEPENDS ${dos_com} ${memtest_com} ${dos_readme} ${CMAKE_BINARY_DIR}/BEELD.IMG ${CMAKE_BINARY_DIR}/BEELD-720K.IMG
    ${CMAKE_BINARY_DIR}/BEELD-1200K.IMG ${CMAKE_BINARY_DIR}/BEELD.ISO
  COMMENT "Writing the downloads into release/")
add_custom_target(release DEPENDS ${release_files} ${release_dir}/SHA256SUMS)
add_dependencies(release cdimage bootdisk dos memtest-dos)
