# The simulation's build settings: the engine's homes read the kernels'
# headers and Eigen.
foreach(t ${name} ${name}_octave)
  if(TARGET ${t})
    target_include_directories(${t} PRIVATE "${PROJECT_SOURCE_DIR}/varfilters" "${PROJECT_SOURCE_DIR}/meanmodels")
    target_link_libraries(${t} PRIVATE volk_eigen)
  endif()
endforeach()
