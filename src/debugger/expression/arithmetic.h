// The arithmetic of the debugger's language where it is more than the host's operator. Integers
// wrap modulo 2^64, and every function answers promptly whatever its arguments.
#pragma once

#include <cstdint>

namespace vexmir::arithmetic {

using Signed = std::int64_t;
using Unsigned = std::uint64_t;

// These throw a `MsgException` for a divisor of zero.
Signed divide(Signed a, Signed b);
Signed remainder(Signed a, Signed b);
double divide_floats(double a, double b);

constexpr Unsigned shift_left(Unsigned a, Unsigned count) { return a << count % 64; }
constexpr Unsigned shift_right(Unsigned a, Unsigned count) { return a >> count % 64; }

Unsigned power(Unsigned base, Unsigned exponent);
Unsigned gcd(Signed a, Signed b);
/// Throws a `MsgException` for a negative `n`.
Unsigned factorial(Signed n);
/// n (n - 1) ... (n - k + 1) modulo 2^64, divided by k!: wrong once that product wraps.
Unsigned binomial(Unsigned n, Unsigned k);

} // namespace vexmir::arithmetic
