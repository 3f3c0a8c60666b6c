// Random calls of varderiv, inside its limits.
#include "calls.h"

namespace th {

// Draws two orders and a range, and always asks for three outputs.
Generator varderiv_calls()
{
    return {"varderiv", [](Rng &g) -> RandomCall {
                // Orders start at 0 here because q is used directly as a vector's length, without
                // pos.
                const int p = g.integer(0, 3), q = g.integer(0, 3);
                const Range r = range(g, {p, q});
                return {3, args(column(vec(g, q, 0, 0.5)), scalar(p), scalar(q), column(vec(g, r.M, -3, 3)),
                                column(vec(g, r.M, 0.1, 3)), scalar(r.m), scalar(r.T), scalar(g.uniform(-2, 2)))};
            }};
}

}  // namespace th
