# The multivariate engine's flags in the package build: its headers, the
# crossvarfilter kernel's, Eigen (Debian's libeigen3-dev) and NLopt
# (libnlopt-dev).
mvolengine.mex: EXTRA := -Iestimation -I/usr/include/eigen3 -DEIGEN_ARCH_DEFAULT_NUMBER_OF_REGISTERS=8 -lnlopt
