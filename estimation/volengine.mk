# The engine's own flags in the package build: its headers, the variance
# kernels' headers, Eigen (blocked as on every target) and NLopt (Debian's
# libeigen3-dev, libnlopt-dev).
volengine.mex: EXTRA := -Iestimation -Ivarfilters -Imeanmodels -I/usr/include/eigen3 -DEIGEN_ARCH_DEFAULT_NUMBER_OF_REGISTERS=8 -lnlopt
