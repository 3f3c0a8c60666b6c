// The engine's reliability: for each model and error distribution, series
// simulated from known parameters, fitted from the engine's own starting
// values and from several others.  A fit counts when it converged and its
// log-likelihood lies within 1e-6 of the best of all the fits of its
// series.  Writes the series for the peers' run and one line per fit.
//
//   reliability <module dir> <series per model> <observations> <out dir> [variance models [distributions]]
//
// The variance models (garch, gjr, tarch, egarch, aparch, garch-m) and the
// distributions (the registry's names) default to all of them.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "calls.h"
#include "engine_setup.h"
#include "reference.h"

using th::Rng;
using th::Vec;

namespace {

using th::innovation;

struct Model {
    eng::Variance variance;
    eng::Distribution dist;
    // mu omega alpha [gamma] beta [delta or lambda] [shape]: gamma for the
    // asymmetric models (gjr, tarch, egarch, aparch), delta for aparch,
    // lambda for garch-m
    Vec truth;
    int seed;  // of its series' generator
    bool asym() const { return eng::kVarianceCodes[variance - 1].asymmetric; }
    bool extra() const { return eng::kVarianceCodes[variance - 1].own[0] != '\0'; }
    int i_beta() const { return asym() ? 4 : 3; }
    int i_shape() const { return i_beta() + 1 + extra(); }
};

// T observations of the model, after a burn-in of 500.
Vec simulate(Rng &g, const Model &M, int T)
{
    const double *p = M.truth.data();
    const double mu = p[0], omega = p[1], alpha = p[2], gamma = M.asym() ? p[3] : 0, beta = p[M.i_beta()];
    const double extra = M.extra() ? p[M.i_beta() + 1] : 0;
    const double *shape = p + M.i_shape();
    Vec y(T);
    // s: the variance (garch, gjr, garch-m), the standard deviation (tarch),
    // the log-variance (egarch) or the delta-th power of the standard
    // deviation (aparch); e the residual, z the standardised one.
    double s = M.variance == eng::Tarch    ? std::sqrt(omega / (1 - beta) * 2)
               : M.variance == eng::Egarch ? omega / (1 - beta)
               : M.variance == eng::Aparch ? omega / (1 - beta) * 1.5
                                           : omega / (1 - alpha - gamma / 2 - beta),
           e = 0, z = 0;
    for (int t = -500; t < T; ++t) {
        switch (M.variance) {
            case eng::Tarch:
                s = omega + (alpha + (e < 0 ? gamma : 0.0)) * std::fabs(e) + beta * s;
                break;
            case eng::Egarch:
                s = omega + alpha * z + gamma * std::fabs(z) + beta * s;
                break;
            case eng::Aparch:
                s = omega + (alpha + (e < 0 ? gamma : 0.0)) * std::pow(std::fabs(e), extra) + beta * s;
                break;
            default:
                s = omega + (alpha + (e < 0 ? gamma : 0.0)) * e * e + beta * s;
        }
        const double sd = M.variance == eng::Tarch    ? s
                          : M.variance == eng::Egarch ? std::exp(0.5 * s)
                          : M.variance == eng::Aparch ? std::pow(s, 1 / extra)
                                                      : std::sqrt(s);
        z = innovation(g, M.dist, shape);
        e = sd * z;
        if (t >= 0)
            y[t] = mu + (M.variance == eng::Garchm ? extra * sd : 0.0) + e;
    }
    return y;
}

struct Fit {
    bool ok;
    double loglik;
    int status;
};

Fit fit(const mexhost::Module &engine, const Model &M, const Vec &y, const Vec &start)
{
    const Vec setup = th::EngineSetup{M.variance, M.dist, eng::Constant, 1, M.asym() ? 1 : 0, 1}.vec();
    th::Args in = th::args(th::column(y), th::make(1, eng::setup::count, setup), th::column(start), th::column({}));
    const mexhost::Result r = engine.call(2, in.ptrs());
    if (!r.ok())
        return {false, -INFINITY, -1};
    const Vec info = mexhost::values(r.out[1].get());
    return {info[3] == 0, info[0], int(info[3])};
}

// A feasible start away from the truth: news and persistence drawn anew.
Vec other_start(Rng &g, const Model &M, const Vec &y)
{
    Vec s = M.truth;
    const bool asym = M.asym();
    double var = 0, mean = 0;
    for (double v : y)
        mean += v / y.size();
    for (double v : y)
        var += (v - mean) * (v - mean) / y.size();
    const double persistence = g.uniform(0.5, 0.97), news = g.uniform(0.02, 0.25) * persistence;
    s[0] = mean;
    if (M.variance == eng::Egarch) {
        // log-variance: no sign effect, the long-run level of the sample's
        s[2] = 0;
        s[3] = news;
        s[4] = persistence;
        s[1] = (1 - persistence) * std::log(var) - news * 0.7978845608028654;
    } else {
        s[2] = asym ? news / 2 : news;
        if (asym)
            s[3] = news / 2;
        s[M.i_beta()] = persistence - news * (asym ? 0.75 : 1.0);
        const double d = M.variance == eng::Aparch ? s[M.i_beta() + 1] : 2.0;
        s[1] = M.variance == eng::Tarch ? std::sqrt(var) * (1 - persistence) : std::pow(var, d / 2) * (1 - persistence);
    }
    if (M.variance == eng::Garchm)
        s[M.i_beta() + 1] = 0;
    const int k = M.i_shape();
    const auto &starts = th::reference(M.dist).study_starts;
    for (size_t i = 0; i < starts.size(); ++i)
        s[k + i] = g.uniform(starts[i].first, starts[i].second);
    return s;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 5 || argc > 7) {
        std::fprintf(stderr,
                     "usage: reliability <module dir> <series per model> <observations> <out dir> "
                     "[variance models [distributions]]\n");
        return 2;
    }
    const std::string wanted = argc > 5 ? argv[5] : "garch,gjr,tarch,egarch,aparch,garch-m";
    std::string every_dist;
    for (const eng::DistributionCode &d : eng::kDistributionCodes)
        every_dist += std::string(every_dist.empty() ? "" : ",") + d.name;
    const std::string wanted_dists = argc > 6 ? argv[6] : every_dist;
    auto listed = [](const std::string &list, const std::string &name) {
        return ("," + list + ",").find("," + name + ",") != std::string::npos;
    };
    const mexhost::Module &engine = th::module(argv[1], "volengine");
    const int N = std::atoi(argv[2]), T = std::atoi(argv[3]);
    const std::string out = argv[4];
    std::vector<Model> models;
    auto with = [&](eng::Distribution d, Vec v) {
        const Vec &truth = th::reference(d).study;
        v.insert(v.end(), truth.begin(), truth.end());
        return v;
    };
    // Each series' seed stays with its model and distribution as the
    // registry grows: the first four distributions' as the study first
    // numbered them (three models each, then the three models added
    // after them), the later ones' six models each after those.
    const int first = 4;
    auto seed = [&](int d, int j) { return 1000 + (d < first ? (j < 3 ? 3 * d + j : 3 * first + 3 * d + j - 3)
                                                             : 6 * first + 6 * (d - first) + j); };
    for (const eng::DistributionCode &dist : eng::kDistributionCodes) {
        const eng::Distribution d = dist.code;
        models.push_back({eng::Garch, d, with(d, {0.02, 0.02, 0.08, 0.9}), seed(d, 0)});
        models.push_back({eng::Gjr, d, with(d, {0.02, 0.02, 0.04, 0.08, 0.9}), seed(d, 1)});
        models.push_back({eng::Tarch, d, with(d, {0.02, 0.02, 0.05, 0.06, 0.9}), seed(d, 2)});
    }
    for (const eng::DistributionCode &dist : eng::kDistributionCodes) {
        const eng::Distribution d = dist.code;
        models.push_back({eng::Egarch, d, with(d, {0.02, -0.1, -0.05, 0.12, 0.95}), seed(d, 3)});
        models.push_back({eng::Aparch, d, with(d, {0.02, 0.02, 0.06, 0.05, 0.9, 1.5}), seed(d, 4)});
        models.push_back({eng::Garchm, d, with(d, {0.02, 0.02, 0.08, 0.9, 0.1}), seed(d, 5)});
    }
    std::vector<std::string> labels;
    auto name = [](const Model &M) { return eng::kVarianceCodes[M.variance - 1].name; };
    auto dist_name = [](const Model &M) { return eng::kDistributionCodes[M.dist].name; };
    for (const Model &M : models)
        labels.push_back(name(M) + std::string("-") + dist_name(M));
    std::ofstream fits(out + "/reliability-fits.txt");
    bool ok = true;
    std::printf(
        "| model | series | converged | within 1e-6 of the best start | largest shortfall |\n"
        "|---|---|---|---|---|\n");
    for (size_t k = 0; k < models.size(); ++k) {
        const Model &M = models[k];
        if (!listed(wanted, name(M)) || !listed(wanted_dists, dist_name(M)))
            continue;
        Rng g(M.seed);
        std::ofstream series(out + "/reliability-" + labels[k] + ".csv");
        series.precision(17);
        int converged = 0, within = 0;
        double worst = 0;
        for (int i = 0; i < N; ++i) {
            const Vec y = simulate(g, M, T);
            for (int t = 0; t < T; ++t)
                series << (t ? "," : "") << y[t];
            series << "\n";
            const Fit mine = fit(engine, M, y, {});
            double best = mine.loglik;
            for (int s = 0; s < 5; ++s) {
                // The best maximum found: a climb that did not converge
                // (it ran out of evaluations along a ridge, say) found none.
                const Fit f = fit(engine, M, y, s == 0 ? M.truth : other_start(g, M, y));
                if (f.ok && f.loglik > best)
                    best = f.loglik;
            }
            converged += mine.ok;
            within += mine.ok && mine.loglik >= best - 1e-6;
            worst = std::max(worst, best - mine.loglik);
            fits << labels[k] << ' ' << i << ' ' << mine.status << ' ';
            fits.precision(17);
            fits << mine.loglik << ' ' << best << '\n';
        }
        ok = ok && (N - within) * 1000 <= N;  // at least 999 in 1,000
        std::printf("| %s | %d | %d | %d | %.2g |\n", labels[k].c_str(), N, converged, within, worst);
        std::fflush(stdout);
    }
    return ok ? 0 : 1;
}
