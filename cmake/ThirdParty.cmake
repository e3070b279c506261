# Header-only libraries from Debian's packages: nlohmann-json3-dev (JSON) and
# libcli11-dev (command-line parsing). The cross build must not search the build
# machine's /usr/include as a whole, so each library's header folder is copied into
# the build tree and every configuration uses it from there.
set(ORCA_THIRD_PARTY_INCLUDE ${CMAKE_BINARY_DIR}/third_party/include)
foreach(header nlohmann/json.hpp CLI/CLI.hpp)
  string(MAKE_C_IDENTIFIER ${header} key)
  find_path(ORCA_${key}_ROOT ${header} NO_CMAKE_FIND_ROOT_PATH)
  if(NOT ORCA_${key}_ROOT)
    message(FATAL_ERROR "${header} not found: install nlohmann-json3-dev and libcli11-dev (scripts/setup-debian.sh)")
  endif()
  get_filename_component(folder ${header} DIRECTORY)
  file(COPY ${ORCA_${key}_ROOT}/${folder} DESTINATION ${ORCA_THIRD_PARTY_INCLUDE})
endforeach()
add_library(orca_third_party INTERFACE)
target_include_directories(orca_third_party SYSTEM INTERFACE ${ORCA_THIRD_PARTY_INCLUDE})
