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
#include <cmath>
#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <tuple>

#include "engine/fit.h"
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

}  // namespace

VOLK_EXPORT void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[])
{
    namespace setup = eng::setup;
    if (nrhs != 4 && nrhs != 6 && nrhs != 7)
        mexErrMsgTxt("Four, six or seven inputs required.");
    gw::outputs(nlhs >= 1 && nlhs <= 7, "One to seven outputs required.");
    const gw::In y = gw::array(prhs[0], "Data series");
    const gw::In spec = gw::array(prhs[1], "Model setup");
    const gw::In theta0 = gw::array(prhs[2], "Starting values");
    const gw::In pre = gw::array(prhs[3], "Presample values");
    const gw::In xm = nrhs > 4 ? gw::array(prhs[4], "Mean regressors") : gw::In{nullptr, 0};
    const gw::In xv = nrhs > 5 ? gw::array(prhs[5], "Variance regressors") : gw::In{nullptr, 0};
    const gw::In fixed = nrhs > 6 ? gw::array(prhs[6], "Fixed values") : gw::In{nullptr, 0};

    eng::Model model = read_setup(spec);
    eng::Options opt;
    opt.max_evaluations = static_cast<int>(spec.pr[setup::maxeval]);
    opt.optimise = spec.pr[setup::optimise] != 0.0;
    opt.scores = nlhs >= 7;
    if (opt.max_evaluations < 1)
        gw::fail("Maximum number of evaluations must be positive.");
    if (y.n > (1 << 28))
        gw::fail("Data series must have fewer than 2^28 observations.");
    model.T = static_cast<int>(y.n);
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
    // To fit, at least one observation per parameter beyond the orders'
    // lags (a recursion's longer memory, FIGARCH's, reads the presample
    // values); to evaluate, one beyond the AR terms' start.
    eng::Model orders = model;
    orders.lags = 0;
    const int need = opt.optimise ? model.AR + orders.m() + model.n() + 1 : model.AR + 1;
    if (y.n < need)
        gw::fail("%d observations are too few for this model: it needs at least %d.", model.T, need);
    for (std::int64_t t = 0; t < y.n; ++t)
        if (!std::isfinite(y.pr[t]))
            gw::fail("Data series must hold finite values only.");
    // To fit: a constant series has no variance to model; beyond 1e60 and
    // below 1e-60 a model's constant (the variance's scale, or up to its
    // fourth power for APARCH) leaves the range of doubles.  (A model is
    // evaluated at given parameters on any series.)
    if (opt.optimise) {
        if (std::adjacent_find(y.pr, y.pr + y.n, std::not_equal_to<double>()) == y.pr + y.n)
            gw::fail("Data series must vary: its %d observations are all equal.", model.T);
        const double spread = eng::spread(y.pr, model.T);
        if (!(spread >= 1e-60 && spread <= 1e60))
            gw::fail("Data series must have a standard deviation between 1e-60 and 1e60 (it has %.3g): rescale them.",
                     spread);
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

    eng::Result r = eng::estimate(model, y.pr, theta0.n ? theta0.pr : nullptr, opt, fixed.n ? fixed.pr : nullptr);
    const bool failed = r.status == eng::FixedOutside || r.status == eng::OutsideSpace || r.status == eng::Infeasible;
    if (failed && nlhs < 2) {
        // Nothing else would report it.
        if (r.status == eng::FixedOutside)
            gw::fail("Fixed value %d (%.6g) is outside the parameter space of the model.", r.held + 1,
                     fixed.pr[r.held]);
        if (r.status == eng::OutsideSpace)
            gw::fail("Starting values are outside the parameter space of the model.");
        gw::fail("The likelihood is not defined at the starting values.");
    }
    if (failed) {
        // Nothing was fitted: the status says why, with the parameter held
        // outside the space in held; the starting values as given (NaN for
        // the engine's own), NaN covariances, no series.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        r.theta = theta0.n ? std::vector<double>(theta0.pr, theta0.pr + theta0.n) : std::vector<double>(model.n(), nan);
        r.loglik = nan;
        r.vcov = r.vcov_robust = Eigen::MatrixXd::Constant(model.n(), model.n(), nan);
        r.h.clear();
        r.z.clear();
        r.scores.resize(0, 0);
    }

    put(&plhs[0], r.theta);
    if (nlhs >= 2) {
        std::vector<double> info(eng::info::count);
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
