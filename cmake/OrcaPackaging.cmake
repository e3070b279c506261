# Installation and packages, in two components:
#   applets   the three applet libraries with their hardware applet images, the
#             parameter reference and the C example: what a host needs
#   simboard  the simulated board: the stand-ins for the host library, the runtime and
#             the hardware access library, and orcatool
# Linux: a .tar.gz with both and one .deb per component; Windows: a .zip with both.
# The layout is in OrcaLayout.cmake; scripts/package.sh builds every package.

set(ORCA_APPLETS Twinport Widelane Selfcheck)

# Import libraries are not shipped: a host loads the applets by file name, and the
# applets import the runtime by ordinal through libraries of their own.
install(TARGETS ${ORCA_APPLETS}
  LIBRARY DESTINATION ${ORCA_INSTALL_APPLET_DIR} COMPONENT applets
  RUNTIME DESTINATION ${ORCA_INSTALL_APPLET_DIR} COMPONENT applets
  ARCHIVE DESTINATION lib COMPONENT unshipped EXCLUDE_FROM_ALL)
foreach(applet ${ORCA_APPLETS})
  install(FILES ${ORCA_BIN_DIR}/${applet}.hap DESTINATION ${ORCA_INSTALL_APPLET_DIR} COMPONENT applets)
  install(FILES ${CMAKE_SOURCE_DIR}/docs/parameters/${applet}.md
    DESTINATION ${ORCA_INSTALL_DOC_DIR}/parameters COMPONENT applets)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/examples/minimal_host.c DESTINATION ${ORCA_INSTALL_DOC_DIR}/examples
  COMPONENT applets)

install(TARGETS grabhost bitrun orca_hw
  LIBRARY DESTINATION ${ORCA_INSTALL_SIMBOARD_DIR} COMPONENT simboard
  RUNTIME DESTINATION ${ORCA_INSTALL_SIMBOARD_DIR} COMPONENT simboard
  ARCHIVE DESTINATION lib COMPONENT unshipped EXCLUDE_FROM_ALL)
install(TARGETS orcatool RUNTIME DESTINATION ${ORCA_INSTALL_TOOL_DIR} COMPONENT simboard)

if(NOT WIN32)
  # Installed, the stand-ins find each other beside them and the tool finds them in
  # their folder. The applets carry no search path: the host process has the runtime
  # and the host library loaded before it opens them (the tool does so too).
  file(RELATIVE_PATH tool_to_simboard /${ORCA_INSTALL_TOOL_DIR} /${ORCA_INSTALL_SIMBOARD_DIR})
  set_target_properties(grabhost orca_hw PROPERTIES INSTALL_RPATH "$ORIGIN")
  set_target_properties(orcatool PROPERTIES INSTALL_RPATH "$ORIGIN/${tool_to_simboard}")
endif()

set(CPACK_PACKAGE_NAME orcavision)
set(CPACK_PACKAGE_VENDOR "Orcavision GmbH")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Twinport, Widelane and Selfcheck applets for the Orcavision frame grabber")
set(CPACK_PACKAGE_CONTACT "Orcavision GmbH <support@orcavision.example>")
set(CPACK_COMPONENTS_ALL applets simboard)
# Libraries and programs ship without debug information (the build tree keeps it).
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENT_APPLETS_DISPLAY_NAME "Applets")
set(CPACK_COMPONENT_APPLETS_DESCRIPTION
  "The applet libraries Twinport, Widelane and Selfcheck with their hardware applet images and parameter references")
set(CPACK_COMPONENT_SIMBOARD_DISPLAY_NAME "Simulated board")
set(CPACK_COMPONENT_SIMBOARD_DESCRIPTION
  "Stand-ins for the host library, the hardware applet runtime and the hardware access library, and orcatool")
set(CPACK_COMPONENT_SIMBOARD_DEPENDS applets)
# One archive holds both components; Debian gets one package per component, so that
# a machine with a real board installs the applets alone.
set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1")
set(CPACK_DEBIAN_APPLETS_PACKAGE_NAME orcavision-applets)
set(CPACK_DEBIAN_SIMBOARD_PACKAGE_NAME orcavision-simboard)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR TGZ DEB)
endif()
include(CPack)
