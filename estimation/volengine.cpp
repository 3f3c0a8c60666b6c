// volengine: maximum-likelihood estimation of a volatility model in one
// call: the optimisation, its finishing Newton steps and both covariance
// matrices run here, on the same variance kernels as the filter modules.
//
//   [theta, info, V, Vr, h, z] = volengine(y, setup, theta0, presample [, X, XV])
//
// setup = [variance dist mean P O Q maxeval optimise stationary delta AR MA]: variance 1
// GARCH, 2 GJR, 3 threshold model of the standard deviation, 4 EGARCH, 5 APARCH
// (delta: its power when fixed, 0 to estimate it), 6 GARCH-M (lambda sqrt(h)
// in the mean, MA(MA) terms of its residuals); dist 0 normal,
// 1 Student's t, 2 GED, 3 Hansen's skewed t; mean 0 zero, 1 constant, 2 ARMA
// (AR, MA: its orders; the first AR observations start the AR terms, and h
// and z leave them out).
// theta0 empty: starting values of the engine's own.  presample: empty
// (the sample mean of the squared residuals), or one to three values.
// stationary: 1 keeps the persistence below 1.
// info = [loglik evaluations newton_steps status decrement binding held]:
// held, the 1-based index of a parameter held on a cusp (0: none).
// X: regressors of the mean, XV: of the EGARCH model's log-variance, each
// numel(y) x k (or empty); their coefficients follow mu, and the betas.
#include <cmath>
#include <cstring>
#include <tuple>

#include "engine/fit.h"
#include "gateway.h"

namespace {

// Copies a column-major Eigen matrix into a new output.
void put(mxArray **slot, const Eigen::MatrixXd &M)
{
    double *out = gw::create(slot, static_cast<int>(M.rows()), static_cast<int>(M.cols()));
    for (Eigen::Index j = 0; j < M.cols(); ++j)
        for (Eigen::Index i = 0; i < M.rows(); ++i)
            out[i + j * M.rows()] = M(i, j);
}

void put(mxArray **slot, const std::vector<double> &v)
{
    double *out = gw::create(slot, static_cast<int>(v.size()), 1);
    if (!v.empty())
        std::memcpy(out, v.data(), sizeof(double) * v.size());
}

}  // namespace

VOLK_EXPORT void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[])
{
    if (nrhs != 4 && nrhs != 6)
        mexErrMsgTxt("Four or six inputs required.");
    gw::outputs(nlhs >= 1 && nlhs <= 6, "One to six outputs required.");
    const gw::In y = gw::array(prhs[0], "Data series");
    const gw::In setup = gw::array(prhs[1], "Model setup");
    const gw::In theta0 = gw::array(prhs[2], "Starting values");
    const gw::In pre = gw::array(prhs[3], "Presample values");
    const gw::In xm = nrhs > 4 ? gw::array(prhs[4], "Mean regressors") : gw::In{nullptr, 0};
    const gw::In xv = nrhs > 5 ? gw::array(prhs[5], "Variance regressors") : gw::In{nullptr, 0};

    if (setup.n != 12)
        gw::fail("Model setup must have 12 elements.");
    for (int i = 0; i < 12; ++i)
        if (!std::isfinite(setup.pr[i]) || std::fabs(setup.pr[i]) > 1e6)
            gw::fail("Model setup must hold finite numbers.");
    eng::Model s;
    s.variance = static_cast<int>(setup.pr[0]);
    s.dist = static_cast<int>(setup.pr[1]);
    s.mean = static_cast<int>(setup.pr[2]);
    s.P = kern::order(static_cast<int>(setup.pr[3]));
    s.O = kern::order(static_cast<int>(setup.pr[4]));
    s.Q = kern::order(static_cast<int>(setup.pr[5]));
    eng::Options opt;
    opt.max_evaluations = static_cast<int>(setup.pr[6]);
    opt.optimise = setup.pr[7] != 0.0;
    s.stationary = setup.pr[8] != 0.0;
    s.delta = setup.pr[9];
    s.AR = kern::order(static_cast<int>(setup.pr[10]));
    s.MA = kern::order(static_cast<int>(setup.pr[11]));
    if (s.variance < eng::Garch || s.variance > eng::Garchm)
        gw::fail("Variance model must be 1 (GARCH), 2 (GJR), 3 (TARCH), 4 (EGARCH), 5 (APARCH) or 6 (GARCH-M).");
    if (s.delta < 0.0 || s.delta > 4.0)
        gw::fail("Power delta must be 0 (estimated) or a fixed power up to 4.");
    if (s.dist < eng::Normal || s.dist > eng::SkewT)
        gw::fail("Distribution must be 0 (normal), 1 (t), 2 (GED) or 3 (skewed t).");
    if (s.mean < eng::Zero || s.mean > eng::Arma)
        gw::fail("Mean model must be 0 (zero), 1 (constant) or 2 (ARMA).");
    if (s.variance == eng::Garchm && (s.mean == eng::Arma || s.O > 0 || s.AR > 0))
        gw::fail("The GARCH-M model takes a constant or zero mean with MA terms, and no O or AR order.");
    if (s.mean != eng::Arma && (s.AR > 0 || (s.MA > 0 && s.variance != eng::Garchm)))
        gw::fail("AR and MA orders must be 0 but for the ARMA mean and the GARCH-M model.");
    if (s.AR > 8 || s.MA > 8)
        gw::fail("AR and MA orders must not exceed 8.");
    if (s.variance == eng::Garch && s.O > 0)
        gw::fail("Order O must be 0 for the GARCH model.");
    if (s.P > 8 || s.O > 8 || s.Q > 8)
        gw::fail("Orders P, O and Q must not exceed 8 each.");
    if (opt.max_evaluations < 1)
        gw::fail("Maximum number of evaluations must be positive.");
    if (y.n > (1 << 28))
        gw::fail("Data series must have fewer than 2^28 observations.");
    s.T = static_cast<int>(y.n);
    // Regressors: numel(y) rows, finite.
    for (const auto &[x, slot, name] : {std::tuple{&xm, 4, "Mean regressors"}, std::tuple{&xv, 5, "Variance regressors"}}) {
        if (x->n == 0)
            continue;
        if (gw::rows(prhs[slot], name) != s.T)
            gw::fail("%s must have one row per observation.", name);
        for (std::int64_t i = 0; i < x->n; ++i)
            if (!std::isfinite(x->pr[i]))
                gw::fail("%s must hold finite values only.", name);
    }
    s.xm = xm.pr;
    s.km = static_cast<int>(xm.n / (s.T > 0 ? s.T : 1));
    s.xv = xv.pr;
    s.kv = static_cast<int>(xv.n / (s.T > 0 ? s.T : 1));
    if (s.kv > 0 && s.variance != eng::Egarch)
        gw::fail("Variance regressors are for the EGARCH model.");
    if (s.n() > eng::kMaxParams)
        gw::fail("The model has more than %d parameters.", eng::kMaxParams);

    // At least one observation per parameter beyond the presample.
    const int need = s.AR + s.m() + s.n() + 1;
    if (y.n < need)
        gw::fail("Data series must have at least %d observations for this model.", need);
    for (std::int64_t t = 0; t < y.n; ++t)
        if (!std::isfinite(y.pr[t]))
            gw::fail("Data series must hold finite values only.");

    if (pre.n > 3)
        gw::fail("Presample values must have at most 3 elements.");
    s.presamples = static_cast<int>(pre.n);
    for (int i = 0; i < s.presamples; ++i) {
        if (!(pre.pr[i] > 0.0) || !std::isfinite(pre.pr[i]))
            gw::fail("Presample values must be positive and finite.");
        s.presample[i] = pre.pr[i];
    }
    if (theta0.n != 0 && theta0.n != s.n())
        gw::fail("Starting values must be empty or have %d elements.", s.n());

    const eng::Result r = eng::estimate(s, y.pr, theta0.n ? theta0.pr : nullptr, opt);
    if (r.status == eng::OutsideSpace)
        gw::fail("Starting values are outside the parameter space of the model.");
    if (r.status == eng::Infeasible)
        gw::fail("The likelihood is not defined at the starting values.");

    put(&plhs[0], r.theta);
    if (nlhs >= 2)
        put(&plhs[1], std::vector<double>{r.loglik, static_cast<double>(r.evaluations),
                                         static_cast<double>(r.newton_steps), static_cast<double>(r.status),
                                         r.decrement, static_cast<double>(r.active),
                                         static_cast<double>(r.held + 1)});
    if (nlhs >= 3)
        put(&plhs[2], r.vcov);
    if (nlhs >= 4)
        put(&plhs[3], r.vcov_robust);
    if (nlhs >= 5)
        put(&plhs[4], r.h);
    if (nlhs >= 6)
        put(&plhs[5], r.z);
}
