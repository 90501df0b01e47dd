# Where `cmake --install` puts each kind of file. The one-folder install keeps everything beside the
# programs; the packaged layout follows the Filesystem Hierarchy Standard.
include(GNUInstallDirs)

if(VERBALOOM_PACKAGE_LAYOUT)
  set(VERBALOOM_BIN_DIR ${CMAKE_INSTALL_BINDIR})
  set(VERBALOOM_DATA_DIR ${CMAKE_INSTALL_DATADIR}/verbaloom)
  # Private modules and helper programs that only our programs start.
  set(VERBALOOM_PRIVATE_DIR lib/verbaloom)
  set(VERBALOOM_CONFIG_DIR ${CMAKE_INSTALL_FULL_SYSCONFDIR}/verbaloom)
  set(_full_bin ${CMAKE_INSTALL_FULL_BINDIR})
  set(_full_data ${CMAKE_INSTALL_FULL_DATADIR}/verbaloom)
  set(_full_private ${CMAKE_INSTALL_PREFIX}/${VERBALOOM_PRIVATE_DIR})
  set(_full_config ${VERBALOOM_CONFIG_DIR})
  set(_packaged true)
else()
  foreach(_kind BIN DATA PRIVATE CONFIG)
    set(VERBALOOM_${_kind}_DIR ${VERBALOOM_INSTALL_DIR})
  endforeach()
  set(_full_bin "")
  set(_full_data "")
  set(_full_private "")
  set(_full_config "")
  set(_packaged false)
endif()

if(VERBALOOM_SELF_UPDATE)
  set(_self_update true)
else()
  set(_self_update false)
endif()

# The version and the packaged folders, for the few files that need them.
set(VERBALOOM_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
file(CONFIGURE OUTPUT ${VERBALOOM_GENERATED_DIR}/VerbaloomBuild.h CONTENT [[
#pragma once

// Written by CMake for this build.
namespace build {

inline constexpr char kVersion[] = "@PROJECT_VERSION@";
inline constexpr bool kSelfUpdate = @_self_update@;
// A packaged build installs its programs in kBinDir; run from there they use the packaged folders.
inline constexpr bool kPackaged = @_packaged@;
inline constexpr char kBinDir[] = "@_full_bin@";
inline constexpr char kDataDir[] = "@_full_data@";
inline constexpr char kConfigDir[] = "@_full_config@";
inline constexpr char kPrivateDir[] = "@_full_private@";

} // namespace build
]] @ONLY)

# Only the files that include the header see its folder: a change of the command line of every file
# would rebuild them all and miss the shared compiler cache.
function(verbaloom_build_header target)
  set_source_files_properties(${ARGN} TARGET_DIRECTORY ${target} PROPERTIES INCLUDE_DIRECTORIES
                              ${VERBALOOM_GENERATED_DIR})
endfunction()

# Programs are lower case in /usr/bin; in the one folder they keep their names.
function(verbaloom_program_name target packaged_name)
  if(VERBALOOM_PACKAGE_LAYOUT)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${packaged_name})
  endif()
endfunction()
