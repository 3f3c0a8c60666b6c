// Random calls of logvarexogfilter, inside its limits.
#include "calls.h"

namespace th {

Generator logvarexogfilter_calls()
{
    return {"logvarexogfilter", [](Rng &g) -> RandomCall {
                // logvarfilter's call with the exogenous series after it.
                RandomCall c = generator("logvarfilter").make(g);
                c.in.a.push_back(column(vec(g, static_cast<int>(mxGetM(c.in[0].get())), -0.5, 0.5)));
                return c;
            }};
}

}  // namespace th
