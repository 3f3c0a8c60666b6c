# The multivariate simulation's flags in the package build: its headers,
# the crossvarfilter kernel's and Eigen (Debian's libeigen3-dev).
mvolpaths.mex: EXTRA := -Iestimation -I/usr/include/eigen3 -DEIGEN_ARCH_DEFAULT_NUMBER_OF_REGISTERS=8
