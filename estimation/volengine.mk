# The engine's own flags in the package build: its headers, the variance
# kernels' headers, Eigen and NLopt (Debian's libeigen3-dev, libnlopt-dev).
volengine.mex: EXTRA := -Iestimation -Ivarfilters -Imeanmodels -I/usr/include/eigen3 -lnlopt
