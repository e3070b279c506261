# Builds the packages of a build tree with CPack into WORK and checks them, so that a
# file missing from a package fails the tests.
#   MODE=linux    the .tar.gz and the .deb packages, each unpacked into a fresh prefix:
#                 `orcatool demo` run from there must load and start every applet from
#                 the installed files, and the parameter references must be there.
#   MODE=windows  the .zip's file list must hold the DLLs, the images and the
#                 references and no import library; unpacked, `orcatool demo` must run
#                 under EMULATOR.
# Usage: cmake -DMODE=linux|windows -DBUILD=<build tree> -DWORK=<folder> -DCPACK=<cpack>
#              [-DEMULATOR=<runner>] -P check_package.cmake
cmake_policy(SET CMP0007 NEW)
set(applets Twinport Widelane Selfcheck)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run_cpack generator)
  execute_process(COMMAND ${CPACK} -G ${generator} --config ${BUILD}/CPackConfig.cmake -B ${WORK}/packages
    RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(failed)
    message(FATAL_ERROR "cpack -G ${generator} failed:\n${output}")
  endif()
endfunction()

function(require_files prefix)
  foreach(file ${ARGN})
    if(NOT EXISTS ${prefix}/${file})
      message(FATAL_ERROR "the package lacks ${file}")
    endif()
  endforeach()
endfunction()

# The demo of the installed tool, with nothing pointing into the build tree.
function(run_demo prefix tool applet_dir)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH --unset=ORCA_BIN_DIR ${EMULATOR} ${prefix}/${tool} demo
    WORKING_DIRECTORY ${WORK} RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(failed)
    message(FATAL_ERROR "${prefix}/${tool} demo failed (${failed}):\n${output}\n${errors}")
  endif()
  foreach(applet ${applets})
    if(NOT output MATCHES "${applet}: loaded [^\n]*${applet_dir}(/|\\\\)${applet}\\.")
      message(FATAL_ERROR "the demo did not load ${applet} from ${applet_dir}:\n${output}")
    endif()
  endforeach()
  message(STATUS "${prefix}/${tool} demo: every applet started")
endfunction()

if(MODE STREQUAL "linux")
  run_cpack(TGZ)
  file(GLOB archive ${WORK}/packages/*.tar.gz)
  file(ARCHIVE_EXTRACT INPUT ${archive} DESTINATION ${WORK}/tgz)
  file(GLOB prefix LIST_DIRECTORIES true ${WORK}/tgz/*)
  foreach(applet ${applets})
    require_files(${prefix} lib/orcavision/applets/${applet}.so lib/orcavision/applets/${applet}.hap
                  share/doc/orcavision/parameters/${applet}.md)
  endforeach()
  require_files(${prefix} share/doc/orcavision/examples/minimal_host.c)
  foreach(entry IN ITEMS lib/orcavision/simboard/libgrabhost.so lib/orcavision/simboard/libbitrun.so
                         lib/orcavision/simboard/liborca_hw.so)
    require_files(${prefix} ${entry})
  endforeach()
  run_demo(${prefix} bin/orcatool lib/orcavision/applets)

  run_cpack(DEB)
  find_program(DPKG_DEB dpkg-deb REQUIRED)
  file(GLOB debs ${WORK}/packages/*.deb)
  list(LENGTH debs count)
  if(NOT count EQUAL 2)
    message(FATAL_ERROR "expected the applets and the simboard .deb, found: ${debs}")
  endif()
  foreach(deb ${debs})
    execute_process(COMMAND ${DPKG_DEB} -x ${deb} ${WORK}/deb RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "dpkg-deb cannot unpack ${deb}")
    endif()
  endforeach()
  run_demo(${WORK}/deb/usr bin/orcatool lib/orcavision/applets)
elseif(MODE STREQUAL "windows")
  run_cpack(ZIP)
  file(GLOB archive ${WORK}/packages/*.zip)
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf ${archive} OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot list ${archive}")
  endif()
  # Entries without the archive's top folder.
  string(REPLACE "\n" ";" lines "${listing}")
  set(entries "")
  foreach(line ${lines})
    if(line MATCHES "^[^/]*/(.+)$")
      list(APPEND entries "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(required bin/orcatool.exe bin/grabhost.dll bin/bitrun.dll bin/orca_hw.dll doc/examples/minimal_host.c)
  foreach(applet ${applets})
    list(APPEND required applets/${applet}.dll applets/${applet}.hap doc/parameters/${applet}.md)
  endforeach()
  foreach(file ${required})
    list(FIND entries ${file} at)
    if(at EQUAL -1)
      message(FATAL_ERROR "the archive lacks ${file}:\n${listing}")
    endif()
  endforeach()
  foreach(entry ${entries})
    if(entry MATCHES "\\.(a|lib|def|exp)$")
      message(FATAL_ERROR "the archive holds an import library: ${entry}")
    endif()
  endforeach()
  file(ARCHIVE_EXTRACT INPUT ${archive} DESTINATION ${WORK}/zip)
  file(GLOB prefix LIST_DIRECTORIES true ${WORK}/zip/*)
  run_demo(${prefix} bin/orcatool.exe applets)
else()
  message(FATAL_ERROR "MODE must be linux or windows")
endif()
