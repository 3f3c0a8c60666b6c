// mvolengine: maximum likelihood for a multivariate volatility model of K
// series in one call: the climb, the Hessian's rows and each
// observation's score run here, the variances on the crossvarfilter
// kernel.
//
//   [theta, info, G, S, h, R, Q] = mvolengine(Y, setup, theta0, free, presample)
//   [theta, info, G, S, h, R, Q] = mvolengine(Y, setup, theta0, free, presample, target)
//
// Y: T x K returns.  setup = [P spillover correlation m n density mean
// maxeval optimise hessian recursion target composite]: P lags of the variances' recursion;
// spillover 1: every series' terms in every variance (0: each its own);
// correlation 1 (constant), 2 (dynamic, DCC(m, n)) or 3 (dynamic with
// asymmetric news); density 1 (normal)
// or 2 (t); mean 1 (constant) or 2 (zero); maxeval: evaluations allowed;
// optimise 0: evaluate at theta0; hessian 1: G is wanted; recursion 1:
// the dynamic correlation on its lagged correlations (0: on its lagged
// Q's); target 1: its target the residuals' sample correlation, centred
// on their means (0: uncentred); composite (may be left out: 0) 1 or 2:
// the dynamic correlation's composite likelihood of adjacent pairs or of
// all pairs (each pair's bivariate model with its own target, the
// variances' terms left out; R and Q then NaN).
// theta0: every parameter (engine/multivariate/model.h gives the order).
// free: empty (all free) or one flag per parameter, 0 where it is held.
// presample: empty (each series' mean squared residual) or K values.
// target: empty (computed from the standardised residuals) or the dynamic
// correlation's K x K target, symmetric with unit diagonal (its positive
// definiteness is the likelihood's to need: not defined where it is not).
// info = [loglik evaluations status], status as volengine's (engine/
// codes.txt): 0 converged, 1 out of evaluations, 2 the optimiser failed,
// 5 evaluated.
// G: n x n, the Hessian's rows of the free parameters (NaN elsewhere;
// empty where hessian is 0); S: T x n, each observation's score in the
// free parameters (NaN elsewhere; empty where none is free); h: T x K variances; R: K x K (constant) or K x K T (the
// correlation of each observation, one K x K block after another); Q: the
// dynamic correlation's last n Q's (R's where its recursion is on them),
// K x K n, oldest first (empty for the constant one).
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/multivariate/fit.h"
#include "engine_outputs.h"
#include "gateway.h"
#include "mv_model_setup.h"

VOLK_EXPORT void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[])
{
    namespace setup = mv::setup;
    if (nrhs != 5 && nrhs != 6)
        gw::fail("Five or six inputs required.");
    gw::outputs(nlhs >= 1 && nlhs <= 7, "One to seven outputs required.");
    const gw::In Y = gw::array(prhs[0], "Returns");
    const gw::In given = gw::array(prhs[1], "Model setup");
    const gw::In theta0 = gw::array(prhs[2], "Starting values");
    const gw::In free = gw::array(prhs[3], "Free flags");
    const gw::In pre = gw::array(prhs[4], "Presample values");
    const gw::In target = nrhs == 6 ? gw::array(prhs[5], "Target") : gw::In{nullptr, 0};
    check_setup_length(given);

    mv::Model md = read_model(given);
    md.T = gw::rows(prhs[0], "Returns");
    md.K = gw::cols(prhs[0], "Returns");
    mv::Request opt;
    opt.max_evaluations = entry(given, setup::maxeval, 1, 1 << 30, "maxeval");
    opt.optimise = entry(given, setup::optimise, 0, 1, "optimise") == 1;
    opt.hessian = entry(given, setup::hessian, 0, 1, "hessian") == 1 && nlhs >= 3;

    if (md.K < 1)
        gw::fail("Returns must have at least one column.");
    if (target.n != 0) {
        if (md.correlation != mv::Dynamic || md.composite != mv::FullLikelihood)
            gw::fail("Target: a given target takes the dynamic correlation's own likelihood.");
        if (target.n != std::int64_t{md.K} * md.K)
            gw::fail("Target must be empty or %d x %d.", md.K, md.K);
        for (int i = 0; i < md.K; ++i)
            for (int j = 0; j < md.K; ++j) {
                const double v = target.pr[i + j * md.K];
                if (!std::isfinite(v) || v != target.pr[j + i * md.K] || (i == j ? v != 1.0 : !(std::fabs(v) < 1.0)))
                    gw::fail("Target must be a symmetric matrix of unit diagonal with entries inside (-1, 1).");
            }
        md.target = target.pr;
    }
    if (md.composite != mv::FullLikelihood && (md.correlation != mv::Dynamic || md.K < 2))
        gw::fail("Model setup: the composite likelihood takes a dynamic correlation of two series or more.");
    refuse_oversized(md);
    const std::int64_t n = md.count();
    if (theta0.n != n)
        gw::fail("Starting values must have %d elements.", md.count());
    if (free.n != 0 && free.n != n)
        gw::fail("Free flags must be empty or have %d elements.", md.count());
    if (pre.n != 0 && pre.n != md.K)
        gw::fail("Presample values must be empty or have %d elements.", md.K);
    for (std::int64_t i = 0; i < pre.n; ++i)
        if (!(pre.pr[i] > 0.0) || !std::isfinite(pre.pr[i]))
            gw::fail("Presample values must be positive and finite.");
    for (std::int64_t i = 0; i < n; ++i)
        if (!std::isfinite(theta0.pr[i]))
            gw::fail("Starting values must be finite.");
    std::vector<bool> flags(n, true);
    int nf = static_cast<int>(n);
    for (std::int64_t i = 0; i < free.n; ++i)
        if (!(flags[i] = free.pr[i] != 0.0))
            --nf;
    if (md.composite != mv::FullLikelihood && opt.optimise)
        for (int i = 0; i < md.i_corr(); ++i)
            if (flags[i])
                gw::fail("Model setup: the composite likelihood estimates the correlation with the variances and means "
                         "held: free only its parameters and nu.");
    opt.scores = nlhs >= 4 && nf > 0;
    const std::int64_t need = opt.optimise ? std::int64_t{nf} + md.P + 1 : md.P + 1;
    if (md.T < need)
        gw::fail("%d observations are too few for this model: it needs at least %d.", md.T, static_cast<int>(need));
    const std::int64_t cells = std::int64_t{md.T} * md.K;
    const std::int64_t corr = md.correlation == mv::Dynamic ? cells * md.K : std::int64_t{md.K} * md.K;
    if (corr >= (std::int64_t{1} << 31) || n * n >= (std::int64_t{1} << 31) ||
        std::int64_t{md.T} * n >= (std::int64_t{1} << 31))
        gw::fail("Returns and model give outputs of 2^31 elements or more.");
    for (std::int64_t i = 0; i < cells; ++i)
        if (!std::isfinite(Y.pr[i]))
            gw::fail("Returns must hold finite values only.");

    const mv::Estimates r = mv::fit_free_block(md, Y.pr, pre.n ? pre.pr : nullptr, theta0.pr, flags, opt);
    if (r.status == eng::Infeasible)
        gw::fail("The likelihood is not defined at the starting values.");

    put(&plhs[0], r.theta, static_cast<int>(n), 1);
    if (nlhs >= 2)
        put(&plhs[1], std::vector<double>{r.loglik, double(r.evaluations), double(r.status)}, 1, 3);
    // (A model of many series has n^2 and T n of them: none is made that
    // is not asked for.)
    if (nlhs >= 3) {
        if (opt.hessian && nf > 0)
            put(&plhs[2], r.hessian);
        else if (opt.hessian)
            put(&plhs[2], Eigen::MatrixXd::Constant(n, n, std::nan("")));
        else
            put(&plhs[2], Eigen::MatrixXd(0, 0));
    }
    if (nlhs >= 4)
        put(&plhs[3], r.scores);  // no rows where none is free (opt.scores)
    if (nlhs >= 5)
        put(&plhs[4], r.h, md.T, md.K);
    if (nlhs >= 6)
        put(&plhs[5], r.R, md.K, static_cast<int>(corr / md.K));
    if (nlhs >= 7)
        put(&plhs[6], r.Q, md.K, static_cast<int>(r.Q.size()) / md.K);
}
