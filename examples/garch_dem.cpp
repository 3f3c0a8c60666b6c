// Filters the GARCH(1,1) conditional variance of the daily DEM/GBP returns
// through the linvarfilter module, at the benchmark's published estimates,
// and prints a summary with the Gaussian log-likelihood.
//
//   garch_dem <module dir> <returns.csv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "hostapi.h"

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <module dir> <returns.csv>\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[2]);
    std::string line;
    std::getline(in, line);  // header
    std::vector<double> r;
    while (std::getline(in, line))
        if (!line.empty())
            r.push_back(std::stod(line));
    if (r.empty()) {
        std::fprintf(stderr, "no returns read from %s\n", argv[2]);
        return 1;
    }

    const double mu = -0.006190408379994, omega = 0.0107613978518, alpha = 0.153134061820,
                 beta = 0.805973670305;
    const size_t T = r.size();

    // Residuals, with one presample entry whose square is the mean squared
    // residual; the filter starts at m = 1 with that mean as back-cast.
    std::vector<double> e(T + 1);
    double s = 0;
    for (size_t t = 0; t < T; ++t) {
        e[t + 1] = r[t] - mu;
        s += e[t + 1] * e[t + 1];
    }
    const double s2 = s / static_cast<double>(T);
    e[0] = std::sqrt(s2);

    mexhost::Module filter(std::string(argv[1]) + "/linvarfilter" + mexhost::module_suffix());
    mexhost::Array ea = mexhost::column(e), theta = mexhost::column({omega, alpha, beta}),
                   b = mexhost::scalar(s2), p = mexhost::scalar(1), q = mexhost::scalar(1),
                   m = mexhost::scalar(1), end = mexhost::scalar(static_cast<double>(T + 1));
    mexhost::Result res =
        filter.call(1, {ea.get(), theta.get(), b.get(), p.get(), q.get(), m.get(), end.get()});
    if (!res.ok()) {
        std::fprintf(stderr, "linvarfilter: %s\n", res.error.c_str());
        return 1;
    }
    const std::vector<double> h = mexhost::values(res.out[0].get());

    const double pi = 3.14159265358979323846;
    double ll = 0, lo = h[1], hi = h[1], sum = 0;
    for (size_t t = 1; t <= T; ++t) {
        ll += -0.5 * (std::log(2 * pi) + std::log(h[t]) + e[t] * e[t] / h[t]);
        lo = std::fmin(lo, h[t]);
        hi = std::fmax(hi, h[t]);
        sum += h[t];
    }
    std::printf("GARCH(1,1) variance of %zu daily DEM/GBP returns, filtered by linvarfilter\n", T);
    std::printf("  parameters   mu %.12g  omega %.12g  alpha %.12g  beta %.12g\n", mu, omega,
                alpha, beta);
    std::printf("  presample    e^2 = h = %.10f (mean squared residual)\n", s2);
    std::printf("  variance     mean %.6f  min %.6f  max %.6f\n", sum / T, lo, hi);
    std::printf("  volatility   first %.6f  last %.6f (percent a day)\n", std::sqrt(h[1]),
                std::sqrt(h[T]));
    std::printf("  log-likelihood %.10f (published optimum -1106.607881041288)\n", ll);
    return 0;
}
