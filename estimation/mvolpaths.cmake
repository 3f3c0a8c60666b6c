# The multivariate simulation's build settings: its headers and the
# crossvarfilter kernel's (this folder), and Eigen.
foreach(t ${name} ${name}_octave)
  if(TARGET ${t})
    target_include_directories(${t} PRIVATE "${PROJECT_SOURCE_DIR}/estimation")
    target_link_libraries(${t} PRIVATE volk_eigen)
  endif()
endforeach()
