// Working storage for one evaluation of the likelihood.
#ifndef VOLK_ENGINE_WORK_H
#define VOLK_ENGINE_WORK_H

#include <vector>

#include "layout.h"

namespace eng {

// m presample entries, then the observations; for an ARMA mean the MA
// presample entries, then the observations.  e holds the residuals, e2
// their squares, h the variances; x and y serve the variance kernels that
// read two series or write a second one, u and v the ARMA mean; s, where a
// simulation steps a kernel whose recursion is of the standard deviation,
// that recursion's own values (sized by the simulation).
template <class R>
struct Work {
    std::vector<R> e, e2, x, y, h, u, v, s;
    // What a simulation's steps read that the variance model's home works
    // out from the parameters once (its derive()).
    std::vector<R> derived;
    explicit Work(const Model &model)
            : e(model.m() + model.n_obs()),
              e2(model.m() + model.n_obs()),
              x(model.two_series ? model.m() + model.n_obs() : 0),
              y(model.two_series ? model.m() + model.n_obs() : 0),
              h(model.m() + model.n_obs()),
              u(model.arma() ? model.MA + model.n_obs() : 0),
              v(model.arma() ? model.MA + model.n_obs() : 0)
    {
    }
    // n entries in every series (a simulation's).
    explicit Work(int n) : e(n), e2(n), x(n), y(n), h(n), u(n), v(n), s(n) {}
};

}  // namespace eng

#endif
