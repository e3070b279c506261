# Where an installation puts things, relative to its prefix. The applets and their
# images form one folder, as a host expects them; the simulated board (the stand-ins
# for host library, runtime and hardware access) and the tool are kept apart, so that
# an installation for a real board can leave them out.
set(ORCA_INSTALL_TOOL_DIR bin)
if(WIN32)
  # Windows finds a program's DLLs beside it.
  set(ORCA_INSTALL_SIMBOARD_DIR bin)
  set(ORCA_INSTALL_APPLET_DIR applets)
  set(ORCA_INSTALL_DOC_DIR doc)
else()
  set(ORCA_INSTALL_SIMBOARD_DIR lib/orcavision/simboard)
  set(ORCA_INSTALL_APPLET_DIR lib/orcavision/applets)
  set(ORCA_INSTALL_DOC_DIR share/doc/orcavision)
endif()
