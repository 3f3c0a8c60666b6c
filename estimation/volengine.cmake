# The engine's own build settings: the kernels' headers, NLopt and Eigen.
foreach(t ${name} ${name}_octave)
  if(TARGET ${t})
    target_include_directories(${t} PRIVATE "${PROJECT_SOURCE_DIR}/varfilters" "${PROJECT_SOURCE_DIR}/meanmodels")
    target_link_libraries(${t} PRIVATE volk_nlopt volk_eigen)
  endif()
endforeach()
