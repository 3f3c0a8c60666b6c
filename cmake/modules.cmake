# volk_module(name folder): one deliverable, built from <folder>/<name>.cpp
# as the host's extension module into DIST_DIR.  It exports mexFunction and nothing else, and lists
# the host libraries libmx and libmex (and libut, where it checks for an
# interrupt) as its needed libraries.
if(MEX_TARGET STREQUAL "linux-x64")
  set(MEX_SUFFIX ".mexa64")
elseif(MEX_TARGET STREQUAL "linux-x86")
  set(MEX_SUFFIX ".mexglx")
elseif(MEX_TARGET STREQUAL "win-x64")
  set(MEX_SUFFIX ".mexw64")
elseif(MEX_TARGET STREQUAL "win-x86")
  set(MEX_SUFFIX ".mexw32")
else()
  message(FATAL_ERROR "Unknown MEX_TARGET ${MEX_TARGET}")
endif()

set(VOLK_MODULES "" CACHE INTERNAL "")
set(VOLK_OCTAVE_MODULES "" CACHE INTERNAL "")

function(volk_module name folder)
  set(source "${PROJECT_SOURCE_DIR}/${folder}/${name}.cpp")
  add_library(${name} MODULE ${source})
  target_link_libraries(${name} PRIVATE gateway mx mex ut)
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    SKIP_BUILD_RPATH ON
    SUFFIX "${MEX_SUFFIX}"
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LIBRARY_OUTPUT_DIRECTORY "${DIST_DIR}"
    RUNTIME_OUTPUT_DIRECTORY "${DIST_DIR}")
  if(NOT WIN32)
    target_link_options(${name} PRIVATE "-Wl,--version-script=${PROJECT_SOURCE_DIR}/cmake/mexfunction.map")
    if(NOT VOLK_SANITIZE)  # the sanitizer runtimes come with the host program
      target_link_options(${name} PRIVATE "-Wl,--no-undefined")
    endif()
  elseif(MEX_TARGET STREQUAL "win-x86")
    # 32-bit hosts look the entry up by its decorated name.
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/mexfunction-x86.def)
  endif()
  set(VOLK_MODULES ${VOLK_MODULES} ${name} CACHE INTERNAL "")

  # The same source against GNU Octave's extension API, with its help text
  # (the comments of <name>.m beside the source) beside the module.
  if(VOLK_OCTAVE)
    add_library(${name}_octave MODULE ${source})
    target_link_directories(${name}_octave PRIVATE "${OCTAVE_LIB_DIR}")
    target_link_libraries(${name}_octave PRIVATE gateway_octave octinterp octave)
    set_target_properties(${name}_octave PROPERTIES
      OUTPUT_NAME ${name}
      SKIP_BUILD_RPATH ON
      PREFIX ""
      SUFFIX ".mex"
      CXX_VISIBILITY_PRESET hidden
      VISIBILITY_INLINES_HIDDEN ON
      LIBRARY_OUTPUT_DIRECTORY "${OCTAVE_DIST_DIR}")
    target_link_options(${name}_octave PRIVATE
      "-Wl,--version-script=${PROJECT_SOURCE_DIR}/cmake/mexfunction.map"
      "-Wl,--no-undefined" "-Wl,-Bsymbolic")
    add_custom_command(TARGET ${name}_octave POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy_if_different
        "${PROJECT_SOURCE_DIR}/${folder}/${name}.m" "${OCTAVE_DIST_DIR}/${name}.m")
    set(VOLK_OCTAVE_MODULES ${VOLK_OCTAVE_MODULES} ${name}_octave CACHE INTERNAL "")
  endif()

  # A module with build settings of its own keeps them in <folder>/<name>.cmake.
  if(EXISTS "${PROJECT_SOURCE_DIR}/${folder}/${name}.cmake")
    include("${PROJECT_SOURCE_DIR}/${folder}/${name}.cmake")
  endif()
endfunction()

# The registry (modules.list): VOLK_MODULE_NAMES and VOLK_MODULE_FOLDERS, in
# its order, and generated/modules.inc, one VOLK_MODULE(name) line per
# module, for the C++ code that lists the modules.
function(volk_read_registry)
  set(registry "${PROJECT_SOURCE_DIR}/modules.list")
  set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${registry}")
  file(STRINGS "${registry}" lines REGEX "^[a-z]")
  set(names "")
  set(folders "")
  set(inc "// Generated from modules.list by CMake.\n")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "^([a-z0-9_]+)[ \t]+([a-z0-9_]+)" _ "${line}")
    list(APPEND names ${CMAKE_MATCH_1})
    list(APPEND folders ${CMAKE_MATCH_2})
    string(APPEND inc "VOLK_MODULE(${CMAKE_MATCH_1})\n")
  endforeach()
  file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/generated/modules.inc" CONTENT "${inc}")
  set(VOLK_MODULE_NAMES ${names} PARENT_SCOPE)
  set(VOLK_MODULE_FOLDERS ${folders} PARENT_SCOPE)
  set(VOLK_GENERATED_DIR "${CMAKE_BINARY_DIR}/generated" PARENT_SCOPE)
endfunction()
