// The inner nodes of an evaluation tree: one class for each operator or function and operand type.
#pragma once

#include "debugger/expression/arithmetic.h"
#include "debugger/expression/function.h"

#include <cmath>
#include <functional>

namespace vexmir {

/// Applies `Operation` to its one or two arguments. It always evaluates both, the left one first.
template <auto Operation, typename Result, typename Left, typename Right = void>
class Operator final : public TypedFunction<Result, PFunction> {
    Result value() const override {
        const Left left = argument<Left>(0);
        if constexpr (std::is_void_v<Right>)
            return Operation(left);
        else
            return Operation(left, argument<Right>(1));
    }

    template <typename T>
    T argument(unsigned index) const {
        const Function& arg = *this->getArg(index);
        if constexpr (std::is_integral_v<T>)
            return static_cast<T>(arg.evalInteger()->value);
        else if constexpr (std::is_floating_point_v<T>)
            return arg.evalFloat()->value;
        else
            return std::move(*arg.evalString());
    }
};

template <auto Operation>
using SignedOperator = Operator<Operation, std::int64_t, std::int64_t, std::int64_t>;
/// Computes on unsigned operands, so that overflow wraps.
template <auto Operation>
using WrappingOperator = Operator<Operation, std::int64_t, std::uint64_t, std::uint64_t>;
template <auto Operation>
using LogicalOperator = Operator<Operation, std::int64_t, bool, bool>;
template <auto Operation>
using FloatOperator = Operator<Operation, double, double, double>;
template <double (*Operation)(double)>
using MathFunction = Operator<Operation, double, double>;
template <auto Relation>
using FloatComparison = Operator<Relation, std::int64_t, double, double>;

template <auto Relation>
bool compare_strings(const String& a, const String& b) {
    return Relation(a.compareTo(&b), 0);
}
template <auto Relation>
using StringComparison = Operator<compare_strings<Relation>, std::int64_t, String, String>;

template <typename T>
T larger(T a, T b) {
    return a < b ? b : a;
}
template <typename T>
T smaller(T a, T b) {
    return a > b ? b : a;
}

/// Never evaluates its argument.
template <FunctionType Type>
class TypeOf final : public TypedFunction<String, PFunction> {
    String value() const override { return function_type_name(Type); }
};

/// condition ? then : else. Only the chosen argument is evaluated, and it converts by itself.
class MiniIf final : public PFunction {
public:
    FunctionType getReturnType() const override;
    std::unique_ptr<SInt64> evalInteger() const override { return chosen().evalInteger(); }
    std::unique_ptr<Float> evalFloat() const override { return chosen().evalFloat(); }
    std::unique_ptr<String> evalString() const override { return chosen().evalString(); }

private:
    void checkArgCount() const;
    const Function& chosen() const;
};

using MulFuncInt = WrappingOperator<std::multiplies{}>;
using DivFuncInt = SignedOperator<arithmetic::divide>;
using RemFuncInt = SignedOperator<arithmetic::remainder>;
using AddFuncInt = WrappingOperator<std::plus{}>;
using SubFuncInt = WrappingOperator<std::minus{}>;
using AndFuncInt = WrappingOperator<std::bit_and{}>;
using OrFuncInt = WrappingOperator<std::bit_or{}>;
using XorFuncInt = WrappingOperator<std::bit_xor{}>;
using PowFuncInt = WrappingOperator<arithmetic::power>;
using MaxFuncInt = SignedOperator<larger<std::int64_t>>;
using MinFuncInt = SignedOperator<smaller<std::int64_t>>;
using ShlFuncInt = WrappingOperator<arithmetic::shift_left>;
using ShrFuncInt = WrappingOperator<arithmetic::shift_right>;
using LAndFuncInt = LogicalOperator<std::logical_and{}>;
using LOrFuncInt = LogicalOperator<std::logical_or{}>;
using LXorFuncInt = LogicalOperator<std::not_equal_to{}>;
using LTFuncInt = SignedOperator<std::less{}>;
using GTFuncInt = SignedOperator<std::greater{}>;
using LEFuncInt = SignedOperator<std::less_equal{}>;
using GEFuncInt = SignedOperator<std::greater_equal{}>;
using EQFuncInt = SignedOperator<std::equal_to{}>;
using NEFuncInt = SignedOperator<std::not_equal_to{}>;
using GcdFuncInt = SignedOperator<arithmetic::gcd>;
using BinCoeffFuncInt = WrappingOperator<arithmetic::binomial>;
using NegateFuncInt = Operator<std::negate{}, std::int64_t, std::uint64_t>;
using FacFuncInt = Operator<arithmetic::factorial, std::int64_t, std::int64_t>;

using MulFuncFloat = FloatOperator<std::multiplies{}>;
using DivFuncFloat = FloatOperator<arithmetic::divide_floats>;
using AddFuncFloat = FloatOperator<std::plus{}>;
using SubFuncFloat = FloatOperator<std::minus{}>;
using PowFuncFloat = FloatOperator<static_cast<double (*)(double, double)>(std::pow)>;
using MaxFuncFloat = FloatOperator<larger<double>>;
using MinFuncFloat = FloatOperator<smaller<double>>;
using LTFuncFloat = FloatComparison<std::less{}>;
using GTFuncFloat = FloatComparison<std::greater{}>;
using LEFuncFloat = FloatComparison<std::less_equal{}>;
using GEFuncFloat = FloatComparison<std::greater_equal{}>;
using EQFuncFloat = FloatComparison<std::equal_to{}>;
using NEFuncFloat = FloatComparison<std::not_equal_to{}>;
using SqrtFuncFloat = MathFunction<std::sqrt>;
using ExpFuncFloat = MathFunction<std::exp>;
using LogFuncFloat = MathFunction<std::log>;
using CeilFuncFloat = MathFunction<std::ceil>;
using FloorFuncFloat = MathFunction<std::floor>;
using SinFuncFloat = MathFunction<std::sin>;
using CosFuncFloat = MathFunction<std::cos>;
using TanFuncFloat = MathFunction<std::tan>;
using ASinFuncFloat = MathFunction<std::asin>;
using ACosFuncFloat = MathFunction<std::acos>;
using ATanFuncFloat = MathFunction<std::atan>;
using NegateFuncFloat = Operator<std::negate{}, double, double>;

using ConcatFuncStr = Operator<std::plus{}, String, String, String>;
using LTFuncStr = StringComparison<std::less{}>;
using GTFuncStr = StringComparison<std::greater{}>;
using LEFuncStr = StringComparison<std::less_equal{}>;
using GEFuncStr = StringComparison<std::greater_equal{}>;
using EQFuncStr = StringComparison<std::equal_to{}>;
using NEFuncStr = StringComparison<std::not_equal_to{}>;

using TypeOfInt = TypeOf<FUNCTYPE_INTEGER>;
using TypeOfFloat = TypeOf<FUNCTYPE_FLOAT>;
using TypeOfStr = TypeOf<FUNCTYPE_STRING>;

} // namespace vexmir
