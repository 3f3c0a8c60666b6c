// Where a model's parameters may go: bounds on each, linear inequality
// constraints c . params <= b, and linear equalities c . params = b.
#ifndef VOLK_ENGINE_LIMITS_H
#define VOLK_ENGINE_LIMITS_H

#include <limits>
#include <vector>

namespace eng {

struct Linear {
    std::vector<double> c;
    double b;
};

// linear[persistence], when there is one, holds the persistence below 1:
// its betas' coefficients are 1 and its news terms' the weights the
// variance model's home works out at each point (they depend on the shape
// parameters, and on APARCH's power).
struct Limits {
    std::vector<double> lower, upper;
    std::vector<Linear> linear;
    std::vector<Linear> equal;
    int persistence = -1;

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
