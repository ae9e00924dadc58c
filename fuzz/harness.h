// What a fuzz target implements. The harness makes a fatal log line end the input rather than the
// process, so a target must set up all state anew for each input.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <span>

namespace vexmir {

/// Takes an input apart from the front. Beyond its end everything reads as zero.
class FuzzInput {
public:
    explicit FuzzInput(std::span<const std::uint8_t> bytes) : mRest(bytes) {}

    bool empty() const { return mRest.empty(); }

    /// Up to `count` bytes.
    std::span<const std::uint8_t> bytes(std::size_t count) {
        const auto taken = mRest.first(std::min(count, mRest.size()));
        mRest = mRest.subspan(taken.size());
        return taken;
    }

    std::span<const std::uint8_t> rest() { return bytes(mRest.size()); }

    /// A big-endian integer.
    template <std::unsigned_integral T>
    T take() {
        T value = 0;
        for (const std::uint8_t byte : bytes(sizeof(T)))
            value = static_cast<T>(value << 8 | byte);
        return value;
    }

    /// One of at most 256 choices.
    const auto& pick(const auto& choices) { return choices[take<std::uint8_t>() % std::size(choices)]; }

private:
    std::span<const std::uint8_t> mRest;
};

/// Thrown in place of ending the process. A target that wants to go on with its input may catch it.
struct FatalExit {};

/// Runs one input. An `Exception*` that escapes is a clean end too, as it is for main().
void fuzz_one(FuzzInput input);

} // namespace vexmir
