// volpaths: paths of a fitted volatility model, simulated in one call.
//
//   [y, h, e, z, v] = volpaths(setup, theta, control, start, shocks [, X [, XV]])
//
// setup: volengine's model setup (the entries for the search unread);
// theta: the model's parameters, in volengine's order and the data's
// units.  control = [T N burn seed source]: T observations kept on each of
// N paths after burn steps; seed an integer from 0 to 2^53 - 1; source 0
// draws the shocks from the model's distribution, 1 takes them from
// shocks ((burn + T) x N), 2 resamples them from shocks (any length).
// start: a variance (a start at that level, with no news and the
// observations at their mean), or a k x 3 matrix [y e h] of the
// observations, residuals and variances before the first step, its last
// rows read (as many as the model's lags; a variance model that runs on the
// standard deviation starts from the root of h).  X, XV: the regressors of
// the mean and of EGARCH's log-variance, burn + T rows each.
// y, h, e, z: T x N observations, variances, residuals (as a fit computes
// them from y) and shocks; v: T x 1, E h at each step from the start in
// closed form (+Inf where it does not exist; empty where the model has
// none in closed form).  The shocks come from a Philox4x32-10 stream
// per path (seed, path number) and transforms on correctly rounded
// arithmetic: a seed gives the same bits on every target.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <tuple>

#include "engine/simulate.h"
#include "gateway.h"
#include "model_setup.h"

namespace {

// Why the shape parameters are outside their distribution ("": they are not).
std::string outside(const eng::Model &model, const double *shape)
{
    for (int i = 0; i < model.shapes; ++i)
        if (!std::isfinite(shape[i]))
            return "Shape parameters must be finite.";
    const char *why = eng::with_distribution(model.dist, [&](auto home) { return home.outside(shape); });
    return why ? why : "";
}

}  // namespace

VOLK_EXPORT void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[])
{
    if (nrhs < 5 || nrhs > 7)
        mexErrMsgTxt("Five to seven inputs required.");
    gw::outputs(nlhs >= 1 && nlhs <= 5, "One to five outputs required.");
    const gw::In spec = gw::array(prhs[0], "Model setup");
    const gw::In theta = gw::array(prhs[1], "Parameter vector");
    const gw::In control = gw::array(prhs[2], "Control vector");
    const gw::In start = gw::array(prhs[3], "Starting state");
    const gw::In shocks = gw::array(prhs[4], "Shocks");
    const gw::In xm = nrhs > 5 ? gw::array(prhs[5], "Mean regressors") : gw::In{nullptr, 0};
    const gw::In xv = nrhs > 6 ? gw::array(prhs[6], "Variance regressors") : gw::In{nullptr, 0};

    eng::Model model = read_setup(spec);
    if (control.n != 5)
        gw::fail("Control vector must have 5 elements: T, N, burn, seed and source.");
    for (int i = 0; i < 5; ++i)
        if (!(control.pr[i] >= 0.0 && control.pr[i] < 0x1p53 && control.pr[i] == std::floor(control.pr[i])))
            gw::fail("Control vector must hold integers from 0 to 2^53 - 1.");
    const double Td = control.pr[0], Nd = control.pr[1], burnd = control.pr[2];
    if (Td < 1 || Nd < 1)
        gw::fail("Control vector's T and N must be positive.");
    if (Td * Nd > 0x1p28 || burnd + Td > 0x1p28)
        gw::fail("Control vector asks for more than 2^28 values in a path or an output.");
    if (Nd * (burnd + Td) > 0x1p32)
        gw::fail("Control vector asks for more than 2^32 steps: N (burn + T).");
    eng::Simulation sim;
    sim.T = static_cast<int>(Td);
    sim.N = static_cast<int>(Nd);
    sim.burn = static_cast<int>(burnd);
    sim.seed = static_cast<std::uint64_t>(control.pr[3]);
    if (control.pr[4] > 2)
        gw::fail("Control vector's source must be 0 (drawn), 1 (given) or 2 (resampled).");
    sim.shocks = static_cast<eng::Shocks>(static_cast<int>(control.pr[4]));

    // Regressors: burn + T rows, finite.
    const int rows = sim.burn + sim.T;
    model.T = rows;
    for (const auto &[x, slot, name] :
         {std::tuple{&xm, 5, "Mean regressors"}, std::tuple{&xv, 6, "Variance regressors"}}) {
        if (x->n == 0)
            continue;
        if (gw::rows(prhs[slot], name) != rows)
            gw::fail("%s must have burn + T rows.", name);
        for (std::int64_t i = 0; i < x->n; ++i)
            if (!std::isfinite(x->pr[i]))
                gw::fail("%s must hold finite values only.", name);
    }
    model.xm = xm.pr;
    model.km = static_cast<int>(xm.n / rows);
    model.xv = xv.pr;
    model.kv = static_cast<int>(xv.n / rows);
    describe_or_refuse(model);
    if (theta.n != model.n())
        gw::fail("Parameter vector must have %d elements for this model.", model.n());
    for (int i = 0; i < model.n(); ++i)
        if (!std::isfinite(theta.pr[i]))
            gw::fail("Parameter vector must hold finite values only.");
    const std::string why = outside(model, theta.pr + model.i_shape());
    if (!why.empty())
        gw::fail("%s", why.c_str());

    const int need = eng::start_rows(model);
    if (start.n == 1) {
        if (!(start.pr[0] > 0.0 && std::isfinite(start.pr[0])))
            gw::fail("Starting state's variance must be positive and finite.");
        sim.level = start.pr[0];
    } else if (start.n > 0) {
        if (gw::cols(prhs[3], "Starting state") != 3 || gw::rows(prhs[3], "Starting state") < need)
            gw::fail("Starting state must be a variance or a k x 3 matrix [y e h] with k at least %d.", need);
        sim.start = start.pr;
        sim.rows = gw::rows(prhs[3], "Starting state");
        for (int r = sim.rows - need; r < sim.rows; ++r) {
            for (int c = 0; c < 3; ++c)
                if (!std::isfinite(start.pr[r + static_cast<std::ptrdiff_t>(c) * sim.rows]))
                    gw::fail("Starting state must hold finite values.");
            if (!(start.pr[r + 2 * static_cast<std::ptrdiff_t>(sim.rows)] > 0.0))
                gw::fail("Starting state's variances must be positive.");
        }
    } else {
        gw::fail("Starting state must be a variance or a k x 3 matrix [y e h].");
    }
    if (sim.shocks == eng::Shocks::Given) {
        if (shocks.n != static_cast<std::int64_t>(rows) * sim.N)
            gw::fail("Shocks must be a (burn + T) x N matrix when given.");
        sim.given = shocks.pr;
    } else if (sim.shocks == eng::Shocks::Resampled) {
        if (shocks.n == 0)
            gw::fail("Shocks must hold at least one value to resample.");
        if (shocks.n > 0x7fffffff)
            gw::fail("Shocks must hold fewer than 2^31 values to resample.");
        sim.given = shocks.pr;
        sim.pool = shocks.n;
    }

    // Four T x N series, created or scratch, and the host's copy of those it takes.
    gw::fits_in_memory(8.0 * Td * Nd * (4 + std::min(nlhs, 4)) + 16.0 * (burnd + Td), "The paths");
    double *out[4];
    std::vector<double> spare[4];
    for (int k = 0; k < 4; ++k)
        out[k] = k < nlhs ? gw::create(&plhs[k], sim.T, sim.N)
                          : gw::scratch(spare[k], static_cast<std::int64_t>(sim.T) * sim.N);
    if (nlhs >= 5) {
        std::vector<double> v(static_cast<std::size_t>(rows));
        if (eng::expected_variance(model, theta.pr, sim, v.data())) {
            double *kept = gw::create(&plhs[4], sim.T, 1);
            std::copy(v.begin() + sim.burn, v.end(), kept);
        } else {
            gw::create(&plhs[4], 0, 0);
        }
    }
    eng::simulate(model, theta.pr, sim, out[0], out[1], out[2], out[3], [] { gw::stop_if_interrupted(); });
}
