# The multivariate engine's build settings: its headers and the
# crossvarfilter kernel's (this folder), NLopt and Eigen.
foreach(t ${name} ${name}_octave)
  if(TARGET ${t})
    target_include_directories(${t} PRIVATE "${PROJECT_SOURCE_DIR}/estimation")
    target_link_libraries(${t} PRIVATE volk_nlopt volk_eigen)
  endif()
endforeach()
