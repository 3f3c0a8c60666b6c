// Gauss-Legendre quadrature of order 32, for the moments of distributions
// that have no closed form: the rule integrates polynomials of degree 63
// exactly.  The nodes are the roots of the Legendre polynomial P_32 (the
// positive half; the rule is symmetric), with their weights, worked out
// to 40 digits by Newton's method and rounded to doubles.
#ifndef VOLK_ENGINE_DISTRIBUTION_QUADRATURE_H
#define VOLK_ENGINE_DISTRIBUTION_QUADRATURE_H

namespace eng::distribution {

inline constexpr double kGaussLegendre32[16][2] = {
    {9.9726386184948156354e-1, 7.0186100094700966004e-3}, {9.856115115452683354e-1, 1.6274394730905670605e-2},
    {9.6476225558750643077e-1, 2.5392065309262059456e-2}, {9.3490607593773968917e-1, 3.4273862913021433103e-2},
    {8.9632115576605212397e-1, 4.2835898022226680657e-2}, {8.4936761373256997013e-1, 5.0998059262376176196e-2},
    {7.9448379596794240696e-1, 5.8684093478535547145e-2}, {7.3218211874028968039e-1, 6.5822222776361846838e-2},
    {6.6304426693021520098e-1, 7.2345794108848506225e-2}, {5.8771575724076232904e-1, 7.8193895787070306472e-2},
    {5.0689990893222939002e-1, 8.3311924226946755222e-2}, {4.2135127613063534536e-1, 8.7652093004403811143e-2},
    {3.3186860228212764978e-1, 9.1173878695763884713e-2}, {2.3928736225213707454e-1, 9.3844399080804565639e-2},
    {1.4447196158279649349e-1, 9.5638720079274859419e-2}, {4.8307665687738316235e-2, 9.6540088514727800567e-2},
};

// The integral of f over [0, 1], through x = y^2 (3 - 2 y): the nodes
// gather at both ends, where the moments' integrands are singular (a power
// of x at 0, a power of 1 - x at 1), and the factor 6 y (1 - y) tames
// those singularities.  The rule runs on each half of y's range.
template <class R, class F>
R integrate01(F &&f)
{
    R sum(0.0);
    auto add = [&](double y, double w) { sum += (0.25 * w * 6.0 * y * (1.0 - y)) * f(y * y * (3.0 - 2.0 * y)); };
    for (double half : {0.0, 0.5})
        for (const auto &[x, w] : kGaussLegendre32) {
            add(half + 0.25 - 0.25 * x, w);
            add(half + 0.25 + 0.25 * x, w);
        }
    return sum;
}

}  // namespace eng::distribution

#endif
