// volengine: maximum-likelihood estimation of a volatility model in one
// call: the optimisation, its finishing Newton steps and both covariance
// matrices run here, on the same variance kernels as the filter modules.
//
//   [theta, info, V, Vr, h, z, S] = volengine(y, setup, theta0, presample [, X, XV [, fixed]])
//
// setup = [variance dist mean P O Q maxeval optimise stationary delta AR MA],
// its layout and the codes of the models, distributions and means in
// engine/codes.txt (delta: APARCH's power when fixed, 0 to estimate it; AR,
// MA: the ARMA mean's orders, MA also GARCH-M's; the first AR observations
// start the AR terms, and h and z leave them out).
// theta0 empty: starting values of the engine's own.  presample: empty
// (the sample mean of the squared residuals), or one to three values.
// stationary: 1 keeps the persistence below 1.
// info = [loglik evaluations newton_steps status decrement binding held
// persistence unconditional] (engine/codes.txt): held, the 1-based index
// of a parameter held on a cusp (0: none); the persistence at the
// estimates, and the unconditional variance (NaN where the model has none
// in closed form); on_bounds, the parameters on one of their bounds (bit i
// for parameter i + 1), whose variances are NaN; persistence_binds, 1 when
// the persistence constraint holds.  A fit that cannot start (a fixed
// value or the starting values outside the parameter space, the likelihood
// not defined at the start) says so by its status when info is asked for
// (held: the fixed parameter outside), with NaN covariances and no series;
// with theta alone, by an error.
// X: regressors of the mean, XV: of the EGARCH model's log-variance, each
// numel(y) x k (or empty); their coefficients follow mu, and the betas.
// fixed: empty, or one value per parameter, NaN where it is estimated and
// its value where it is held (it then has no standard errors).  S: each
// observation's score at the estimates, T x n (asked for, it costs a pass
// of the likelihood with derivatives).
//
//   [theta, info, V, Vr, h, z] = volengine(Y, setup, theta0, presample, [], [], fixed, threads)
//
// A batch: each column of the T x N matrix Y a series (NaN before its
// first observation is not part of it), every one fitted with the same
// model and options on up to `threads` threads; the same bits as one call
// per series, whatever the number of threads.  theta is n x N, info
// count x N, V and Vr n x nN (series k's in columns (k - 1) n + 1 .. k n),
// h and z T x N with NaN where a series has none.  A series that a single
// call would refuse (too short, NaN or Inf inside, constant, out of
// scale) is not fitted: its status says "refused", and its single call
// says why.
#include <cmath>
#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <tuple>

#include "engine/fit.h"
#include "engine/threads.h"
#include "engine_outputs.h"
#include "gateway.h"
#include "model_setup.h"

namespace {

// The first column of the T x k regressors X that is 0 throughout or a
// combination of the columns before it (and of a constant, with one):
// its 1-based index, or 0 when they are independent.  Each column, scaled
// to unit length, is cleared of the orthonormal basis of those before it
// (twice, Gram and Schmidt's way), and counts as dependent when less than
// 1e-9 of it is left.
int dependent_column(const double *X, int T, int k, bool constant)
{
    std::vector<Eigen::VectorXd> basis;
    if (constant)
        basis.push_back(Eigen::VectorXd::Constant(T, 1.0 / std::sqrt(static_cast<double>(T))));
    for (int j = 0; j < k; ++j) {
        Eigen::VectorXd v = Eigen::Map<const Eigen::VectorXd>(X + static_cast<std::ptrdiff_t>(j) * T, T);
        const double norm = v.norm();
        if (!(norm > 0.0))
            return j + 1;
        v /= norm;
        for (int pass = 0; pass < 2; ++pass)
            for (const Eigen::VectorXd &q : basis)
                v -= q.dot(v) * q;
        const double left = v.norm();
        if (!(left >= 1e-9))
            return j + 1;
        basis.push_back(v / left);
    }
    return 0;
}

// Why the model cannot be fitted to the series y of T observations (""
// where it can): too few observations, values that are not finite, and,
// to fit, a series without spread or out of the doubles' range.
std::string series_refusal(const eng::Model &model, const eng::Options &opt, const double *y, int T)
{
    // To fit, at least one observation per parameter beyond the orders'
    // lags (a recursion's longer memory, FIGARCH's, reads the presample
    // values); to evaluate, one beyond the AR terms' start.
    eng::Model orders = model;
    orders.lags = 0;
    const int need = opt.optimise ? model.AR + orders.m() + model.n() + 1 : model.AR + 1;
    char why[160];
    if (T < need) {
        std::snprintf(why, sizeof why, "%d observations are too few for this model: it needs at least %d.", T, need);
        return why;
    }
    for (int t = 0; t < T; ++t)
        if (!std::isfinite(y[t]))
            return "Data series must hold finite values only.";
    // To fit: a constant series has no variance to model; beyond 1e60 and
    // below 1e-60 a model's constant (the variance's scale, or up to its
    // fourth power for APARCH) leaves the range of doubles.  (A model is
    // evaluated at given parameters on any series.)
    if (opt.optimise) {
        if (std::adjacent_find(y, y + T, std::not_equal_to<double>()) == y + T) {
            std::snprintf(why, sizeof why, "Data series must vary: its %d observations are all equal.", T);
            return why;
        }
        const double spread = eng::spread(y, T);
        if (!(spread >= 1e-60 && spread <= 1e60)) {
            std::snprintf(why, sizeof why,
                          "Data series must have a standard deviation between 1e-60 and 1e60 (it has %.3g): rescale them.",
                          spread);
            return why;
        }
    }
    return "";
}

// A fit that could not start: the starting values as given (NaN for the
// engine's own), NaN covariances, no series.
void nothing_fitted(eng::Result &r, const gw::In &theta0, int n)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    r.theta = theta0.n ? std::vector<double>(theta0.pr, theta0.pr + theta0.n) : std::vector<double>(n, nan);
    r.loglik = nan;
    r.vcov = r.vcov_robust = Eigen::MatrixXd::Constant(n, n, nan);
    r.h.clear();
    r.z.clear();
    r.scores.resize(0, 0);
}

bool could_not_start(const eng::Result &r)
{
    return r.status == eng::FixedOutside || r.status == eng::OutsideSpace || r.status == eng::Infeasible;
}

// The second output's column for a fit (engine/codes.txt's layout).
void info_of(const eng::Result &r, double *info)
{
    std::fill(info, info + eng::info::count, 0.0);
    info[eng::info::loglik] = r.loglik;
    info[eng::info::evaluations] = r.evaluations;
    info[eng::info::newton_steps] = r.newton_steps;
    info[eng::info::status] = r.status;
    info[eng::info::decrement] = r.decrement;
    info[eng::info::binding] = r.active;
    info[eng::info::held] = r.held + 1;
    info[eng::info::persistence] = r.persistence;
    info[eng::info::unconditional] = r.unconditional;
    double on_bounds = 0.0;  // parameter i as bit i, exact below 2^53
    for (int i : r.on_bounds)
        on_bounds += std::ldexp(1.0, i);
    info[eng::info::on_bounds] = on_bounds;
    info[eng::info::persistence_binds] = r.persistence_binds;
}

// Fit k's columns of the batch's outputs (out[o] for the outputs asked):
// its series from row first + AR on.
void write(double *const out[6], int nlhs, const eng::Result &r, int k, int n, int T, int first, int AR)
{
    const std::ptrdiff_t nn = static_cast<std::ptrdiff_t>(n) * n, at = static_cast<std::ptrdiff_t>(k) * T + first + AR;
    std::copy(r.theta.begin(), r.theta.end(), out[0] + static_cast<std::ptrdiff_t>(k) * n);
    if (nlhs >= 2)
        info_of(r, out[1] + static_cast<std::ptrdiff_t>(k) * eng::info::count);
    if (nlhs >= 3)
        std::copy(r.vcov.data(), r.vcov.data() + nn, out[2] + k * nn);
    if (nlhs >= 4)
        std::copy(r.vcov_robust.data(), r.vcov_robust.data() + nn, out[3] + k * nn);
    if (nlhs >= 5)
        std::copy(r.h.begin(), r.h.end(), out[4] + at);
    if (nlhs >= 6)
        std::copy(r.z.begin(), r.z.end(), out[5] + at);
}

// The batch: Y's columns fitted on the threads, each result written into
// its columns of the outputs as it ends.
void fit_batch(int nlhs, mxArray *plhs[], const mxArray *Y, const gw::In &y, const eng::Model &model,
               const eng::Options &opt, const gw::In &theta0, const gw::In &fixed, int threads)
{
    const int T = gw::rows(Y, "Data series"), N = gw::cols(Y, "Data series"), n = model.n();
    gw::fits_in_memory(8.0 * (2.0 * T + 2.0 * n * n + n + eng::info::count) * N, "The batch's results");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    double *out[6] = {};
    const int shape[6][2] = {{n, N}, {eng::info::count, N}, {n, n * N}, {n, n * N}, {T, N}, {T, N}};
    for (int o = 0; o < nlhs; ++o)
        out[o] = gw::create(&plhs[o], shape[o][0], shape[o][1]);
    // Each series from its first observation, on the threads with its fit;
    // the ones a single call would refuse are marked and left out.
    const bool whole = eng::share(N, threads, [&](int k, int) {
        for (int o = 4; o < nlhs; ++o)
            std::fill(out[o] + static_cast<std::ptrdiff_t>(k) * T, out[o] + static_cast<std::ptrdiff_t>(k + 1) * T, nan);
        const double *col = y.pr + static_cast<std::ptrdiff_t>(k) * T;
        const int first = static_cast<int>(std::find_if(col, col + T, [](double v) { return !std::isnan(v); }) - col);
        eng::Result r;
        if (first < T && series_refusal(model, opt, col + first, T - first).empty()) {
            eng::Model m = model;
            m.T = T - first;
            // The series in storage of its own, as a single call has it.
            const std::vector<double> series(col + first, col + T);
            r = eng::estimate(m, series.data(), theta0.n ? theta0.pr : nullptr, opt, fixed.n ? fixed.pr : nullptr);
            if (could_not_start(r))
                nothing_fitted(r, theta0, n);
        } else {
            r.status = eng::Refused;
            nothing_fitted(r, theta0, n);
        }
        write(out, nlhs, r, k, n, T, first, model.AR);
    }, [] { return volk_interrupted(); });
    if (!whole) {  // stopped by the host's interrupt
        gw::stop_if_interrupted();
        gw::fail("Interrupted.");
    }
}

}  // namespace

VOLK_EXPORT void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[])
{
    namespace setup = eng::setup;
    if (nrhs != 4 && nrhs != 6 && nrhs != 7 && nrhs != 8)
        mexErrMsgTxt("Four, six, seven or eight inputs required.");
    const bool batch = nrhs == 8;
    if (batch)
        gw::outputs(nlhs >= 1 && nlhs <= 6, "One to six outputs required for a batch.");
    else
        gw::outputs(nlhs >= 1 && nlhs <= 7, "One to seven outputs required.");
    const gw::In y = gw::array(prhs[0], "Data series");
    const gw::In spec = gw::array(prhs[1], "Model setup");
    const gw::In theta0 = gw::array(prhs[2], "Starting values");
    const gw::In pre = gw::array(prhs[3], "Presample values");
    const gw::In xm = nrhs > 4 ? gw::array(prhs[4], "Mean regressors") : gw::In{nullptr, 0};
    const gw::In xv = nrhs > 5 ? gw::array(prhs[5], "Variance regressors") : gw::In{nullptr, 0};
    const gw::In fixed = nrhs > 6 ? gw::array(prhs[6], "Fixed values") : gw::In{nullptr, 0};
    const int threads = batch ? gw::scalar(prhs[7], "Threads") : 1;
    if (threads < 1 || threads > 1024)
        gw::fail("Threads must be from 1 to 1024.");

    eng::Model model = read_setup(spec);
    eng::Options opt;
    opt.max_evaluations = static_cast<int>(spec.pr[setup::maxeval]);
    opt.optimise = spec.pr[setup::optimise] != 0.0;
    opt.scores = nlhs >= 7;
    if (opt.max_evaluations < 1)
        gw::fail("Maximum number of evaluations must be positive.");
    const std::int64_t T = batch ? gw::rows(prhs[0], "Data series") : y.n;
    if (T > (1 << 28))
        gw::fail("Data series must have fewer than 2^28 observations.");
    model.T = static_cast<int>(T);
    if (batch && (xm.n != 0 || xv.n != 0))
        gw::fail("Mean and variance regressors must be empty in a batch.");
    // Regressors: numel(y) rows, finite.
    for (const auto &[x, slot, name] :
         {std::tuple{&xm, 4, "Mean regressors"}, std::tuple{&xv, 5, "Variance regressors"}}) {
        if (x->n == 0)
            continue;
        if (gw::rows(prhs[slot], name) != model.T)
            gw::fail("%s must have one row per observation.", name);
        for (std::int64_t i = 0; i < x->n; ++i)
            if (!std::isfinite(x->pr[i]))
                gw::fail("%s must hold finite values only.", name);
    }
    model.xm = xm.pr;
    model.km = static_cast<int>(xm.n / (model.T > 0 ? model.T : 1));
    model.xv = xv.pr;
    model.kv = static_cast<int>(xv.n / (model.T > 0 ? model.T : 1));
    describe_or_refuse(model);
    for (const auto &[k, X, constant, name] : {std::tuple{model.km, model.xm, model.mean != eng::Zero, "mean"},
                                               std::tuple{model.kv, model.xv, true, "variance"}})
        if (const int j = k > 0 && model.T > 0 ? dependent_column(X, model.T, k, constant) : 0)
            gw::fail("Column %d of the %s regressors is 0 throughout or a combination of the others%s.", j, name,
                     constant ? " and the constant" : "");
    if (!batch) {
        const std::string why = series_refusal(model, opt, y.pr, model.T);
        if (!why.empty())
            gw::fail("%s", why.c_str());
    }

    if (pre.n > 3)
        gw::fail("Presample values must have at most 3 elements.");
    const int presamples = eng::with_variance(model.variance, [](auto home) { return home.presamples; });
    if (pre.n > presamples)
        gw::fail("The %s model uses %d presample value%s, not %d.", eng::kVarianceCodes[model.variance - 1].name,
                 presamples, presamples > 1 ? "s" : "", static_cast<int>(pre.n));
    model.presamples = static_cast<int>(pre.n);
    for (int i = 0; i < model.presamples; ++i) {
        if (!(pre.pr[i] > 0.0) || !std::isfinite(pre.pr[i]))
            gw::fail("Presample values must be positive and finite.");
        model.presample[i] = pre.pr[i];
    }
    if (theta0.n != 0 && theta0.n != model.n())
        gw::fail("Starting values must be empty or have %d elements.", model.n());

    if (fixed.n != 0 && fixed.n != model.n())
        gw::fail("Fixed values must be empty or have %d elements (NaN where a parameter is free).", model.n());
    for (std::int64_t i = 0; i < fixed.n; ++i)
        if (std::isinf(fixed.pr[i]))
            gw::fail("Fixed values must be finite (or NaN where a parameter is free).");
    if (batch) {
        fit_batch(nlhs, plhs, prhs[0], y, model, opt, theta0, fixed, threads);
        return;
    }

    eng::Result r = eng::estimate(model, y.pr, theta0.n ? theta0.pr : nullptr, opt, fixed.n ? fixed.pr : nullptr);
    const bool failed = could_not_start(r);
    if (failed && nlhs < 2) {
        // Nothing else would report it.
        if (r.status == eng::FixedOutside)
            gw::fail("Fixed value %d (%.6g) is outside the parameter space of the model.", r.held + 1,
                     fixed.pr[r.held]);
        if (r.status == eng::OutsideSpace)
            gw::fail("Starting values are outside the parameter space of the model.");
        gw::fail("The likelihood is not defined at the starting values.");
    }
    if (failed)
        nothing_fitted(r, theta0, model.n());  // the status says why, held the parameter outside

    put(&plhs[0], r.theta);
    if (nlhs >= 2) {
        std::vector<double> info(eng::info::count);
        info_of(r, info.data());
        put(&plhs[1], info);
    }
    if (nlhs >= 3)
        put(&plhs[2], r.vcov);
    if (nlhs >= 4)
        put(&plhs[3], r.vcov_robust);
    if (nlhs >= 5)
        put(&plhs[4], r.h);
    if (nlhs >= 6)
        put(&plhs[5], r.z);
    if (nlhs >= 7)
        put(&plhs[6], r.scores);
}
