# The simulation's flags in the package build: the engine's headers, the
# variance kernels' headers and Eigen (Debian's libeigen3-dev).
volpaths.mex: EXTRA := -Iestimation -Ivarfilters -Imeanmodels -I/usr/include/eigen3 -DEIGEN_ARCH_DEFAULT_NUMBER_OF_REGISTERS=8
