// Where a model's parameters may go: bounds on each, and linear
// inequality constraints c . params <= b.
#ifndef VOLK_ENGINE_LIMITS_H
#define VOLK_ENGINE_LIMITS_H

#include <limits>
#include <vector>

namespace eng {

struct Linear {
    std::vector<double> c;
    double b;
};

struct Limits {
    std::vector<double> lower, upper;
    std::vector<Linear> linear;

    explicit Limits(int n)
        : lower(n, -std::numeric_limits<double>::infinity()), upper(n, std::numeric_limits<double>::infinity())
    {
    }
    void bound(int i, double lo, double hi)
    {
        lower[i] = lo;
        upper[i] = hi;
    }
};

}  // namespace eng

#endif
