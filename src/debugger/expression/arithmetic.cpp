#include "debugger/expression/arithmetic.h"

#include "foundation/exception.h"

#include <numeric>

namespace vexmir::arithmetic {
namespace {

void checkDivisor(bool isZero) {
    if (isZero)
        throw new MsgException("division by zero");
}

Unsigned magnitude(Signed a) { return a < 0 ? -Unsigned(a) : Unsigned(a); }

/// from (from - 1) ... (above + 1). Any 66 factors in a row hold 2^64, so the loop ends early.
Unsigned fallingProduct(Unsigned from, Unsigned above) {
    Unsigned product = 1;
    for (Unsigned factor = from; factor > above && product != 0; --factor)
        product *= factor;
    return product;
}

} // namespace

// The host traps on the most negative value divided by -1.

Signed divide(Signed a, Signed b) {
    checkDivisor(b == 0);
    return b == -1 ? Signed(-Unsigned(a)) : a / b;
}

Signed remainder(Signed a, Signed b) {
    checkDivisor(b == 0);
    return b == -1 ? 0 : a % b;
}

double divide_floats(double a, double b) {
    checkDivisor(b == 0);
    return a / b;
}

Unsigned power(Unsigned base, Unsigned exponent) {
    Unsigned result = 1;
    for (; exponent != 0; exponent >>= 1, base *= base) {
        if (exponent & 1)
            result *= base;
    }
    return result;
}

Unsigned gcd(Signed a, Signed b) { return std::gcd(magnitude(a), magnitude(b)); }

Unsigned factorial(Signed n) {
    if (n < 0)
        throw new MsgException("invalid argument (must be >= 0)");
    return fallingProduct(n, 1);
}

Unsigned binomial(Unsigned n, Unsigned k) {
    Unsigned result = fallingProduct(n, n - k);
    for (Unsigned divisor = 2; divisor <= k && result != 0; ++divisor)
        result /= divisor;
    return result;
}

} // namespace vexmir::arithmetic
