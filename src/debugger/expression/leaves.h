// The leaves of an evaluation tree: constants and registers. Registers are zero-extended.
#pragma once

#include "cpu/ppc_cpu.h"
#include "debugger/expression/function.h"

#include <bit>

namespace vexmir {

template <typename Value>
class ConstantFunction : public TypedFunction<Value> {
public:
    explicit ConstantFunction(Value constant) : mConstant(std::move(constant)) {}

private:
    Value value() const override { return mConstant; }

    Value mConstant;
};

using SInt64Function = ConstantFunction<std::int64_t>;
using FloatFunction = ConstantFunction<double>;

class StringFunction final : public ConstantFunction<String> {
public:
    StringFunction(const unsigned char* bytes, int length) : ConstantFunction(String(bytes, length)) {}
};

/// A 32-bit word that outlives the tree.
class UInt32PFunction : public TypedFunction<std::int64_t> {
public:
    explicit UInt32PFunction(const std::uint32_t* word) : mWord(word) {}

private:
    std::int64_t value() const override { return *mWord; }

    const std::uint32_t* mWord;
};

class GPRFunction final : public UInt32PFunction {
public:
    explicit GPRFunction(int number) : UInt32PFunction(&gCPU.gpr[number]) {}
};

class FPRFunction final : public TypedFunction<double> {
public:
    explicit FPRFunction(int number) : mNumber(number) {}

private:
    double value() const override { return std::bit_cast<double>(gCPU.fpr[mNumber]); }

    int mNumber;
};

} // namespace vexmir
