// The data's unit, and the parameters in other units.
#ifndef VOLK_ENGINE_UNITS_H
#define VOLK_ENGINE_UNITS_H

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <vector>

#include "variance/all.h"

namespace eng {

// The standard deviation of y, worked out on y / max|y| so that it cannot
// overflow.
inline double spread(const double *y, int T)
{
    double top = 0.0;
    for (int t = 0; t < T; ++t)
        top = std::max(top, std::fabs(y[t]));
    if (!(top > 0.0) || !std::isfinite(top))
        return 0.0;
    double mean = 0.0, ss = 0.0;
    for (int t = 0; t < T; ++t)
        mean += y[t] / top;
    mean /= T;
    for (int t = 0; t < T; ++t)
        ss += kern::sq(y[t] / top - mean);
    return std::sqrt(ss / T) * top;
}

// The data's unit: the power of two at or below their standard deviation.
// The engine fits y / c, so that the optimiser, the bounds and the steps of
// the differences meet parameters of about the same size whatever the
// units of the data (percent, decimals, basis points); c being a power of
// two, y / c is exact.
inline double data_unit(const double *y, int T)
{
    const double sd = spread(y, T);
    return sd > 0.0 && std::isfinite(sd) ? std::ldexp(1.0, std::ilogb(sd)) : 1.0;
}

// Parameters of the data y / c turned into those of the data y, and the
// Jacobian of the change.  The mean's level and regressors' coefficients
// scale by c, the variance block as its model's home says; everything
// else is free of the data's units.  With 1 / c, the change back.
inline Eigen::MatrixXd to_units(const Model &model, double c, std::vector<double> &params)
{
    const int n = model.n();
    Eigen::MatrixXd J = Eigen::MatrixXd::Identity(n, n);
    if (model.mean != Zero)
        variance::scale(params, J, model.i_mu(), c);
    for (int k = 0; k < model.km; ++k)
        variance::scale(params, J, model.i_xm() + k, c);
    with_variance(model.variance, [&](auto home) { home.to_units(model, c, params, J); });
    return J;
}

}  // namespace eng

#endif
