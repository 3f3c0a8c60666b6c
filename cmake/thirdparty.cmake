# The estimation engine's libraries, for every target.
#
# NLopt (optimisation) is built for this target from Debian's source
# package, which scripts/common.sh fetches into build/third_party/nlopt:
# Debian builds it for Linux only, and the engine runs on every target.  It
# is built with the project's arithmetic flags, as a static library with
# position-independent code, without its language bindings.
#
# Eigen (linear algebra) is headers only, from Debian's libeigen3-dev.
include(ExternalProject)

set(VOLK_NLOPT_SOURCE "${PROJECT_SOURCE_DIR}/build/third_party/nlopt" CACHE PATH "NLopt's source tree")
if(NOT EXISTS "${VOLK_NLOPT_SOURCE}/CMakeLists.txt")
  message(FATAL_ERROR "No NLopt source in ${VOLK_NLOPT_SOURCE}: scripts/main.sh and scripts/test.sh fetch it")
endif()
set(nlopt_prefix "${CMAKE_BINARY_DIR}/nlopt")
set(nlopt_flags "-O2 -ffp-contract=off")
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "i686")
  string(APPEND nlopt_flags " -msse2 -mfpmath=sse")
endif()
set(nlopt_args
  -DCMAKE_BUILD_TYPE=Release
  "-DCMAKE_C_FLAGS_RELEASE=${nlopt_flags}"
  "-DCMAKE_CXX_FLAGS_RELEASE=${nlopt_flags}"
  -DCMAKE_C_COMPILER=${CMAKE_C_COMPILER}
  -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
  -DCMAKE_POSITION_INDEPENDENT_CODE=ON
  -DCMAKE_INSTALL_PREFIX=${nlopt_prefix}
  -DCMAKE_INSTALL_LIBDIR=lib
  -DBUILD_SHARED_LIBS=OFF
  -DNLOPT_CXX=OFF -DNLOPT_FORTRAN=OFF -DNLOPT_PYTHON=OFF -DNLOPT_OCTAVE=OFF -DNLOPT_MATLAB=OFF
  -DNLOPT_GUILE=OFF -DNLOPT_SWIG=OFF -DNLOPT_TESTS=OFF)
if(CMAKE_TOOLCHAIN_FILE)
  list(APPEND nlopt_args -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE})
endif()
ExternalProject_Add(nlopt_build
  SOURCE_DIR "${VOLK_NLOPT_SOURCE}"
  BINARY_DIR "${CMAKE_BINARY_DIR}/nlopt-build"
  CMAKE_ARGS ${nlopt_args}
  BUILD_BYPRODUCTS "${nlopt_prefix}/lib/libnlopt.a"
  UPDATE_COMMAND "" DOWNLOAD_COMMAND "")
file(MAKE_DIRECTORY "${nlopt_prefix}/include")
add_library(volk_nlopt STATIC IMPORTED GLOBAL)
set_target_properties(volk_nlopt PROPERTIES
  IMPORTED_LOCATION "${nlopt_prefix}/lib/libnlopt.a"
  INTERFACE_INCLUDE_DIRECTORIES "${nlopt_prefix}/include")
add_dependencies(volk_nlopt nlopt_build)

find_path(EIGEN3_INCLUDE_DIR Eigen/Dense PATHS /usr/include/eigen3 NO_CMAKE_FIND_ROOT_PATH REQUIRED)
add_library(volk_eigen INTERFACE)
target_include_directories(volk_eigen SYSTEM INTERFACE "${EIGEN3_INCLUDE_DIR}")
# The same blocking of products and solves on every target: Eigen sizes its
# register blocks by the number of vector registers (8 on 32-bit x86, 16 on
# x86-64), and the blocks set the order of the sums (covariance matrices
# differed in their last bits between the two).
target_compile_definitions(volk_eigen INTERFACE EIGEN_ARCH_DEFAULT_NUMBER_OF_REGISTERS=8)
