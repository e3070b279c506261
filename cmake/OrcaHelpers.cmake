# Build helpers shared by the applets, the stand-ins and the tests.

# Embeds FILE into TARGET as the byte block SYMBOL_begin .. SYMBOL_end.
function(orca_embed target symbol file)
  get_filename_component(EMBED_FILE_NAME "${file}" NAME)
  set(EMBED_SYMBOL ${symbol})
  set(EMBED_FILE ${file})
  set(source ${CMAKE_CURRENT_BINARY_DIR}/embed_${symbol}.cpp)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/embed.cpp.in ${source} @ONLY)
  set_source_files_properties(${source} PROPERTIES OBJECT_DEPENDS "${file}")
  target_sources(${target} PRIVATE ${source})
endfunction()

# Libraries load each other by bare file name: no "lib" prefix on Windows.
function(orca_windows_dll_name target)
  if(WIN32)
    set_target_properties(${target} PROPERTIES PREFIX "" IMPORT_PREFIX "lib")
  endif()
endfunction()

# Import library that binds to DLL exports by ordinal only (Windows).
function(orca_ordinal_import name deffile dll)
  set(output ${CMAKE_BINARY_DIR}/lib/lib${name}.a)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_DLLTOOL} -d ${deffile} -l ${output} -D ${dll}
    DEPENDS ${deffile} COMMENT "Ordinal import library ${name}")
  add_custom_target(${name}_implib DEPENDS ${output})
  add_library(${name} INTERFACE)
  add_dependencies(${name} ${name}_implib)
  target_link_libraries(${name} INTERFACE ${output})
endfunction()

# Builds the hardware applet image <bin>/Name.hap from a design description.
function(orca_add_hap name design)
  set(image ${ORCA_BIN_DIR}/${name}.hap)
  add_custom_command(OUTPUT ${image}
    COMMAND ${CMAKE_COMMAND} -DDESIGN=${design} -DOUTPUT=${image} -P ${CMAKE_SOURCE_DIR}/cmake/make_hap.cmake
    DEPENDS ${design} ${CMAKE_SOURCE_DIR}/cmake/make_hap.cmake
    COMMENT "Hardware applet image ${name}.hap")
  add_custom_target(${name}_hap ALL DEPENDS ${image})
endfunction()

# orca_add_applet(Name ICON icon.png SOURCES ... [LIBRARIES ...])
# An applet library: Name.so / Name.dll exporting exactly the 31 applet functions,
# with the framework, the image hap/Name.design and the icon embedded.
function(orca_add_applet name)
  cmake_parse_arguments(A "" "ICON" "SOURCES;LIBRARIES" ${ARGN})
  add_library(${name} SHARED ${A_SOURCES} $<TARGET_OBJECTS:orca_framework>)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/framework/templates)
  target_link_libraries(${name} PRIVATE ${A_LIBRARIES} orca_runtime_imports)
  set_target_properties(${name} PROPERTIES PREFIX "" OUTPUT_NAME ${name})
  add_dependencies(${name} ${name}_hap)
  orca_embed(${name} orcaHapImage ${ORCA_BIN_DIR}/${name}.hap)
  orca_embed(${name} orcaIcon ${A_ICON})
  if(WIN32)
    target_sources(${name} PRIVATE ${ORCA_EXPORT_DEF})
  else()
    # Its own references bind inside the library even when the host, which exports
    # functions of the same names, was loaded globally first.
    target_link_options(${name} PRIVATE -Wl,--version-script=${ORCA_EXPORT_MAP} -Wl,-Bsymbolic)
    set_target_properties(${name} PROPERTIES LINK_DEPENDS ${ORCA_EXPORT_MAP})
    target_link_libraries(${name} PRIVATE ${CMAKE_DL_LIBS} pthread)
  endif()
endfunction()
