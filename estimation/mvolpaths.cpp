// mvolpaths: paths of a multivariate volatility model on from a state,
// and its variances' expected values, in one call.
//
//   [Y, C, EH] = mvolpaths(setup, theta, control, past, upast, Qpast, Qbar)
//
// setup, theta: as mvolengine's (its maxeval, optimise and hessian entries
// are not read).  control = [T N seed]: N paths of T steps, each drawn
// from its own stream of the seed (an integer below 2^53).  past: P x 2K,
// the last P squared residuals then the last P variances, oldest first.
// The dynamic correlation's state: upast (m x K, the last standardised
// residuals, oldest first), Qpast (K x K n, the last Q's, oldest first)
// and Qbar (K x K, its target; with asymmetric news K x 2K, the target
// then the negative parts' Nbar); empty for the constant correlation.
// Y: T x K N, path p's series k in column (p-1) K + k; C: K^2 x T N, the
// conditional covariance of each step (column (p-1) T + t); EH: T x K,
// E h of the next T steps.
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/multivariate/paths.h"
#include "engine_outputs.h"
#include "gateway.h"
#include "mv_model_setup.h"

VOLK_EXPORT void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[])
{
    namespace setup = mv::setup;
    gw::inputs(nrhs, 7, "Seven inputs required.");
    gw::outputs(nlhs >= 1 && nlhs <= 3, "One to three outputs required.");
    const gw::In given = gw::array(prhs[0], "Model setup");
    const gw::In theta = gw::array(prhs[1], "Parameters");
    const gw::In control = gw::array(prhs[2], "Control");
    const gw::In past = gw::array(prhs[3], "Past values");
    const gw::In upast = gw::array(prhs[4], "Past standardised residuals");
    const gw::In qpast = gw::array(prhs[5], "Past Q matrices");
    const gw::In qbar = gw::array(prhs[6], "Correlation target");
    check_setup_length(given);
    mv::Model md = read_model(given);
    if (control.n != 3)
        gw::fail("Control must be [T N seed].");
    const double T_ = control.pr[0], N_ = control.pr[1], seed_ = control.pr[2];
    if (!(T_ >= 0 && T_ <= 1e9 && T_ == std::floor(T_)))
        gw::fail("Control: T must be a whole number from 0.");
    if (!(N_ >= 0 && N_ <= 1e9 && N_ == std::floor(N_)))
        gw::fail("Control: N must be a whole number from 0.");
    if (!(seed_ >= 0 && seed_ < 9007199254740992.0 && seed_ == std::floor(seed_)))
        gw::fail("Control: the seed must be a whole number from 0 to 2^53 - 1.");
    const int T = static_cast<int>(T_), N = static_cast<int>(N_);
    const int cols = gw::cols(prhs[3], "Past values");
    if (cols < 2 || cols % 2 != 0 || gw::rows(prhs[3], "Past values") != md.P)
        gw::fail("Past values must be P x 2K: the last P squared residuals, then the last P variances.");
    md.K = cols / 2;
    const int K = md.K;
    refuse_oversized(md);
    if (theta.n != md.count())
        gw::fail("Parameters must have %d elements.", md.count());
    for (std::int64_t i = 0; i < theta.n; ++i)
        if (!std::isfinite(theta.pr[i]))
            gw::fail("Parameters must be finite.");
    for (std::int64_t i = 0; i < past.n; ++i)
        if (!(past.pr[i] >= 0.0) || !std::isfinite(past.pr[i]))
            gw::fail("Past values must be finite and not negative.");
    if (md.density == mv::StudentT && !(theta.pr[md.i_shape()] > 2.0))
        gw::fail("The t distribution's nu must be above 2.");
    mv::State st{past.pr, past.pr + static_cast<std::ptrdiff_t>(md.P) * K};
    if (md.correlation == mv::Dynamic) {
        if (gw::rows(prhs[4], "Past standardised residuals") != md.m ||
            gw::cols(prhs[4], "Past standardised residuals") != K)
            gw::fail("Past standardised residuals must be m x K.");
        if (gw::rows(prhs[5], "Past Q matrices") != K || gw::cols(prhs[5], "Past Q matrices") != K * md.n)
            gw::fail("Past Q matrices must be K x K n.");
        const int targets = md.asymmetric ? 2 : 1;
        if (gw::rows(prhs[6], "Correlation target") != K || gw::cols(prhs[6], "Correlation target") != K * targets)
            gw::fail(md.asymmetric ? "Correlation target must be K x 2K (the target, then the negative parts')."
                                   : "Correlation target must be K x K.");
        for (const gw::In *a : {&upast, &qpast, &qbar})
            for (std::int64_t i = 0; i < a->n; ++i)
                if (!std::isfinite(a->pr[i]))
                    gw::fail("The dynamic correlation's state must be finite.");
        st.u = upast.pr;
        st.q = qpast.pr;
        st.qbar = qbar.pr;
        if (md.asymmetric)
            st.nbar = qbar.pr + static_cast<std::ptrdiff_t>(K) * K;
    }
    // The work and the storage, counted in 64 bits and bounded before any
    // output exists: each path sets up its state (P K^2, and K^3 / 6 for
    // the constant correlation's factor) and runs T steps of K^2 (and of
    // K^3 / 6 more for the dynamic correlation's factor at each step).
    const std::int64_t steps = std::int64_t{T} * N, KK = std::int64_t{K} * K;
    if (steps * KK >= (std::int64_t{1} << 31) || std::int64_t{K} * N >= (std::int64_t{1} << 31))
        gw::fail("Control: T N K^2 and K N must be below 2^31.");
    const double factor = static_cast<double>(KK) * K / 6.0,
                 step = static_cast<double>(KK) + (md.correlation == mv::Dynamic ? factor : 0.0);
    if (T > 0 && static_cast<double>(N) * (T * step + static_cast<double>(md.P) * KK + factor) >= 0x1p33)
        gw::fail("Control: the paths would take 2^33 operations or more (N paths, T steps, K series).");
    // The outputs, and the host's copy of them as it takes them.
    const double values = static_cast<double>(steps) * K + (nlhs >= 2 ? static_cast<double>(steps) * KK : 0.0) +
                          (nlhs >= 3 ? static_cast<double>(T) * K : 0.0);
    gw::fits_in_memory(16.0 * values + 8.0 * static_cast<double>(T + md.P + md.m) * K * 3, "The paths");

    double *Y = gw::create(&plhs[0], T, K * N);
    std::vector<double> scratch;
    double *C = nlhs >= 2 ? gw::create(&plhs[1], K * K, static_cast<int>(steps))
                          : gw::scratch(scratch, std::int64_t{T} * K * K);
    const auto check = [] { gw::stop_if_interrupted(); };
    for (int p = 0; T > 0 && p < N; ++p)
        mv::simulate(md, theta.pr, st, T, static_cast<std::uint64_t>(seed_), static_cast<std::uint64_t>(p),
                     Y + static_cast<std::ptrdiff_t>(p) * T * K,
                     nlhs >= 2 ? C + static_cast<std::ptrdiff_t>(p) * T * K * K : C, check);
    if (nlhs >= 3) {
        std::vector<double> eh(static_cast<size_t>(T) * K);
        mv::expected_variances(md, theta.pr, st, T, eh.data());
        put(&plhs[2], eh, T, K);
    }
}
