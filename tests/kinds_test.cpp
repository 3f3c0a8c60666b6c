// Inputs of the wrong kind: a data input that is not a real, full double
// array is refused by name; a scalar input of any numeric kind is read by
// value, as before.
#include "harness.h"

using namespace th;
using mexhost::Kind;

namespace {

// The same values as another kind of array.
Array as_kind(const mxArray *a, Kind kind, bool complex = false, bool sparse = false)
{
    // Shape and values carry over unchanged, so a refusal of the converted array can only come
    // from its kind.
    return mexhost::make_kind(kind, mxGetM(a), mxGetN(a), mexhost::values(a), complex, sparse);
}

const char kRefused[] = "must be a real, full array of doubles.";

bool refused_for_kind(const std::string &error)
{
    // sizeof counts the terminating null, so the text is one shorter. The length test comes first
    // because the subtraction would wrap on a short error, and it demands at least two characters
    // ahead of the ending: a bare ending without an input's name does not pass.
    return error.size() > sizeof kRefused &&
           error.compare(error.size() - (sizeof kRefused - 1), std::string::npos, kRefused) == 0;
}

}  // namespace

// Converts one input at a time and accepts two outcomes: a refusal with the standard ending, or
// outputs identical to those of the unconverted call. Any other error, or a changed result, fails.
TEST(kinds, EveryInputOfEveryModuleIsReadByValueOrRefused)
{
    struct Variant {
        const char *name;
        Kind kind;
        bool complex, sparse;
    };
    const Variant variants[] = {{"single", Kind::Single, false, false},
                                {"int32", Kind::Int32, false, false},
                                {"complex", Kind::Double, true, false},
                                {"sparse", Kind::Double, false, true}};
    for (const Generator &gen : generators()) {
        // Seeded afresh for each module, so its calls do not depend on which modules ran before
        // it.
        Rng g(77);
        for (int k = 0; k < 5; ++k) {
            RandomCall c = gen.make(g);
            const Result want = call(gen.module, c.nlhs, c.in);
            // The unconverted call must succeed, or there would be no outputs to compare with.
            ASSERT_TRUE(want.ok()) << gen.module << ": " << want.error;
            for (size_t i = 0; i < c.in.a.size(); ++i)
                for (const Variant &v : variants) {
                    SCOPED_TRACE(testing::Message() << gen.module << " input " << i << " " << v.name);
                    Args a = c.in.copy();
                    a[i] = as_kind(c.in.a[i].get(), v.kind, v.complex, v.sparse);
                    const Result r = call(gen.module, c.nlhs, a);
                    if (!r.ok()) {
                        EXPECT_TRUE(refused_for_kind(r.error)) << r.error;
                        continue;
                    }
                    // Accepted: a scalar read by value, or an input never read.
                    for (size_t o = 0; o < r.out.size(); ++o) {
                        // An output slot may be null even in a successful call; only those filled
                        // are compared.
                        if (r.out[o]) {
                            EXPECT_TRUE(same_bits(values(r, o), values(want, o)));
                        }
                    }
                }
        }
    }
}

TEST(kinds, RefusalsNameTheInput)
{
    Args a = args(column({1.0, -1.0, 2.0}), column({0.05, 0.1, 0.6}), scalar(0.4), scalar(1), scalar(1), scalar(1),
                  scalar(3));
    Args b = a.copy();
    b[1] = as_kind(a[1].get(), Kind::Single);
    expect_error(call("linvarfilter", 1, b), "Parameter vector must be a real, full array of doubles.");
    b = a.copy();
    // Three elements, as in the series replaced, so the length cannot be what is refused.
    b[0] = mexhost::make_kind(Kind::Char, 1, 3, {'a', 'b', 'c'});
    expect_error(call("linvarfilter", 1, b), "Residual series must be a real, full array of doubles.");
    b = a.copy();
    b[0] = mexhost::make_kind(Kind::Logical, 3, 1, {1, 0, 1});
    expect_error(call("linvarfilter", 1, b), "Residual series must be a real, full array of doubles.");
    b = a.copy();
    // A single element does not make an input a scalar parameter: the back-cast is data and is
    // held to the array rule, unlike the orders and T below.
    b[2] = mexhost::make_kind(Kind::Cell, 1, 1);
    expect_error(call("linvarfilter", 1, b), "Back-cast value must be a real, full array of doubles.");
    // Shape messages come first.
    expect_error(call("trilpack", 1, {mexhost::make_kind(Kind::Int32, 2, 3).get()}), "Square Matrix required.");
    expect_error(call("trilpack", 1, {mexhost::make_kind(Kind::Int32, 2, 2).get()}),
                 "Matrix must be a real, full array of doubles.");
    // Orders given as integers work as before.
    b = a.copy();
    // 1 and 3 are exact in both kinds, so the results must agree to the last bit.
    b[3] = mexhost::make_kind(Kind::Int32, 1, 1, {1});
    b[6] = mexhost::make_kind(Kind::Single, 1, 1, {3});
    EXPECT_TRUE(same_bits(values(call("linvarfilter", 1, b), 0), values(call("linvarfilter", 1, a), 0)));
}
