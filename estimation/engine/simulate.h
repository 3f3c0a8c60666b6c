// Simulation: paths of a model's observations, variances, residuals and
// shocks, the variance stepped one observation at a time through its
// home's kernel and the shocks drawn from the distribution's home, a
// resampled pool or given.  The residual of each step is the one a fit
// computes from the simulated observation, so that filtering the
// simulated series at the same parameters gives the simulated variances
// to the bit.
#ifndef VOLK_ENGINE_SIMULATE_H
#define VOLK_ENGINE_SIMULATE_H

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "check.h"
#include "mean.h"
#include "random.h"
#include "variance/all.h"

namespace eng {

enum class Shocks { Drawn, Given, Resampled };

struct Simulation {
    int T = 0, N = 0;  // observations per path, paths
    int burn = 0;      // steps run before the first kept
    std::uint64_t seed = 0;
    Shocks shocks = Shocks::Drawn;
    // Given: (burn + T) x N shocks; Resampled: a pool of `pool` values.
    const double *given = nullptr;
    std::int64_t pool = 0;
    // The state before the first step: rows x 3 (observations, residuals,
    // variances), its last start_rows(model) rows read; or, when null,
    // the variance `level`, no news and the observations at their mean.
    const double *start = nullptr;
    int rows = 0;
    double level = 0.0;
};

// The rows of a starting state the model reads.
inline int start_rows(const Model &model) { return std::max({model.m(), model.AR, model.MA, 1}); }

// A path runs in a window of s + kWindow entries of each series, the last
// s moved to the front when it fills: short series stay in the cache
// (full-length ones, a page apart, would share its sets).
constexpr int kWindow = 1024;

inline void slide(std::vector<double> &v, int from, int s)
{
    if (!v.empty())
        std::copy(v.begin() + from, v.begin() + from + s, v.begin());
}

// The state before the first step into the first s entries of work and
// obs: given, or at the level with no news and the observations at their
// mean.
template <class Home>
void start_state(const Model &model, const double *params, const Simulation &sim, Home home, Work<double> &work,
                 std::vector<double> &obs)
{
    const int s = start_rows(model);
    double phi_sum = 0.0;
    for (int i = 0; i < model.AR; ++i)
        phi_sum += params[model.i_ar() + i];
    const double mean0 = level(model, params, 0) / (std::fabs(phi_sum) < 1.0 ? 1.0 - phi_sum : 1.0);
    for (int t = 0; t < s; ++t) {
        if (sim.start) {
            const int r = sim.rows - s + t;
            obs[t] = sim.start[r];
            work.e[t] = sim.start[r + sim.rows];
            work.h[t] = sim.start[r + 2 * static_cast<std::ptrdiff_t>(sim.rows)];
        } else {
            obs[t] = mean0;
            work.e[t] = 0.0;
            work.h[t] = sim.level;
        }
        work.v[t] = work.e[t];
        home.take_start(model, params, work, t);
    }
}

// E h at each of a path's burn + T steps from the simulation's start, in
// closed form, into v; false where the model has none.
inline bool expected_variance(const Model &model, const double *params, const Simulation &sim, double *v)
{
    const int s = start_rows(model);
    return with_variance(model.variance, [&](auto home) {
        Work<double> work(s + 1);
        home.derive(model, params, work);
        std::vector<double> obs(s + 1);
        start_state(model, params, sim, home, work, obs);
        home.step(model, params, work, s, 0);
        return home.expected_variance(model, params, work, s, sim.burn + sim.T, v);
    });
}

// N paths into the T x N outputs y (observations), h (variances), e
// (residuals) and z (shocks).  The model's regressors, when it has any,
// hold burn + T rows (model.T).  check() is called every kCheckEvery steps
// and may end the call by throwing (a host's interrupt).
template <class Check = NeverStop>
void simulate(const Model &model, const double *params, const Simulation &sim, double *y, double *h, double *e,
              double *z, const Check &check = Check())
{
    const int s = start_rows(model), steps = sim.burn + sim.T, L = s + std::min(steps, kWindow);
    const double *phi = params + model.i_ar(), *theta = params + model.i_ma();
    with_distribution(model.dist, [&](auto dist) {
        const typename decltype(dist)::Draw draw(params + model.i_shape());
        with_variance(model.variance, [&](auto home) {
            Work<double> work(L);
            home.derive(model, params, work);
            std::vector<double> obs(L);
            for (int j = 0; j < sim.N; ++j) {
                random::Stream stream(sim.seed, static_cast<std::uint64_t>(j));
                start_state(model, params, sim, home, work, obs);
                for (int row = 0, t = s; row < steps; ++row, ++t) {
                    if (row % kCheckEvery == 0)
                        check();
                    if (t == L) {
                        for (std::vector<double> *v :
                             {&work.e, &work.e2, &work.x, &work.y, &work.h, &work.u, &work.v, &work.s, &obs})
                            slide(*v, L - s, s);
                        t = s;
                    }
                    home.step(model, params, work, t, row);
                    const double shock = sim.shocks == Shocks::Drawn ? draw(stream)
                                         : sim.shocks == Shocks::Given
                                             ? sim.given[row + static_cast<std::ptrdiff_t>(j) * (sim.burn + sim.T)]
                                             : sim.given[stream.index(sim.pool)];
                    const double lev = level(model, params, row);
                    double mean = lev;
                    if (model.arma()) {
                        for (int i = 0; i < model.AR; ++i)
                            mean += phi[i] * obs[t - 1 - i];
                        for (int i = 0; i < model.MA; ++i)
                            mean += theta[i] * work.v[t - 1 - i];
                    }
                    mean += home.in_mean(model, params, work, t);
                    obs[t] = mean + std::sqrt(work.h[t]) * shock;
                    // The residual as a fit computes it from obs[t].
                    if (model.arma()) {
                        const double u = less_ar(model, params, obs.data() + t, lev);
                        work.v[t] = kern::sub_lags(u, theta, model.MA, work.v[t - 1], work.v.data(), t);
                        work.e[t] = work.v[t];
                    } else {
                        work.e[t] = obs[t] - lev;
                    }
                    home.take(model, params, work, t);
                    if (row >= sim.burn) {
                        const std::ptrdiff_t k = row - sim.burn + static_cast<std::ptrdiff_t>(j) * sim.T;
                        y[k] = obs[t];
                        h[k] = work.h[t];
                        e[k] = work.e[t];
                        z[k] = shock;
                    }
                }
            }
        });
    });
}

}  // namespace eng

#endif
