# Installation layout beyond the programs, and the Debian package (scripts/package).
include(GNUInstallDirs)

# The simulated Camera Link libraries go to a private folder: they are for trying the Camera Link
# modes without a grabber, never a library other programs should find.
set(ZZ_PRIVATE_LIBDIR ${CMAKE_INSTALL_LIBDIR}/zadizavu)
if(TARGET zz_simcl_11)
  install(TARGETS zz_simcl_11 zz_simcl_2001 zz_simcl_acme zz_simcl_zenit
          LIBRARY DESTINATION ${ZZ_PRIVATE_LIBDIR}/simcl)
endif()

install(FILES ${CMAKE_SOURCE_DIR}/resources/zadizavu.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/resources/images/zadizavu.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/resources/images/zadizavu.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
# The release date goes with the version number in the project() call.
set(ZZ_RELEASE_DATE 2026-12-16)
configure_file(${CMAKE_SOURCE_DIR}/resources/org.zadizavu.zadizavu.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/org.zadizavu.zadizavu.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/org.zadizavu.zadizavu.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(program zadizavu-cli zadizavu-sim)
  install(FILES ${CMAKE_SOURCE_DIR}/resources/completion/${program}.bash
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME ${program})
endforeach()

# Manual pages made from each program's --help and --version at build time, so they cannot drift
# from it; the sections --help lacks come from man/<program>.h2m.
find_program(ZZ_HELP2MAN help2man)
if(ZZ_HELP2MAN)
  set(ZZ_MAN_PAGES)
  foreach(program zadizavu zadizavu-cli zadizavu-sim)
    if(NOT TARGET ${program})
      continue()
    endif()
    set(page ${CMAKE_BINARY_DIR}/man/${program}.1)
    add_custom_command(
      OUTPUT ${page}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
      # Offscreen: the desktop tool must answer --help on a machine without a display.
      COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
              ${ZZ_HELP2MAN} --no-info --no-discard-stderr --section=1
              --include=${CMAKE_SOURCE_DIR}/man/${program}.h2m
              --output=${page} $<TARGET_FILE:${program}>
      COMMAND gzip -9nf ${page}
      DEPENDS ${program} ${CMAKE_SOURCE_DIR}/man/${program}.h2m
      COMMENT "Manual page of ${program}"
      VERBATIM)
    list(APPEND ZZ_MAN_PAGES ${page}.gz)
  endforeach()
  add_custom_target(zz_man_pages ALL DEPENDS ${ZZ_MAN_PAGES})
  install(FILES ${ZZ_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  message(STATUS "help2man not found: no manual pages (scripts/deps installs it)")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zadizavu)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "ZadiZavu developers")
set(CPACK_PACKAGE_CONTACT "ZadiZavu developers <zadizavu@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Configuration tool for three-sensor Camera Link colour cameras")
set(CPACK_PACKAGE_DESCRIPTION
    "ZadiZavu configures three-sensor (R, G, B) industrial colour cameras with a Camera Link\n"
    "video interface through their ASCII command channel, over a serial port or the serial\n"
    "link of a Camera Link frame grabber. It contains the desktop tool zadizavu, the\n"
    "command-line tool zadizavu-cli and the simulated camera zadizavu-sim.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # the Qt 6 runtime and the C++ library, from the binaries
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "bash-completion")
set(CPACK_STRIP_FILES ON)
include(CPack)
