// Evaluation trees. A tree is built once and can be evaluated any number of times; its leaves read
// the processor's registers at that moment. Evaluation errors are thrown as `Exception*`.
#pragma once

#include "foundation/array.h"
#include "foundation/str.h"
#include "foundation/values.h"

#include <memory>

namespace vexmir {

enum FunctionType : int {
    FUNCTYPE_INTEGER,
    FUNCTYPE_FLOAT,
    FUNCTYPE_STRING,
    FUNCTYPE_ANY, // as the last type of a parameter list: whatever follows is not checked
};

/// "integer", "float" or "string".
const char* function_type_name(FunctionType type);

/// A node overrides the evaluation of its own type; the other two convert from that.
class Function : public Object {
public:
    virtual FunctionType getReturnType() const = 0;
    /// A float is truncated and saturates, NaN giving 0. A string that is no number gives 0.
    virtual std::unique_ptr<SInt64> evalInteger() const;
    /// A string has no float value: throws `NotImplementedException`.
    virtual std::unique_ptr<Float> evalFloat() const;
    virtual std::unique_ptr<String> evalString() const;
    virtual unsigned getArgCount() const { return 0; }
    /// Throws `IllegalArgumentException` where there is no argument.
    virtual Function* getArg(unsigned index) const;
    /// Takes over `arg`. A leaf throws `IllegalArgumentException` instead.
    virtual void setArg(unsigned index, Function* arg);
};

/// A node with arguments, which it owns.
class PFunction : public Function {
public:
    unsigned getArgCount() const override { return mArgs.count(); }
    Function* getArg(unsigned index) const override;
    void setArg(unsigned index, Function* arg) override;

private:
    Array mArgs{true, 4};
};

/// A node of one fixed type, which only has to say what its value is.
template <typename Value, typename Base = Function>
class TypedFunction;

template <typename Base>
class TypedFunction<std::int64_t, Base> : public Base {
public:
    FunctionType getReturnType() const final { return FUNCTYPE_INTEGER; }
    std::unique_ptr<SInt64> evalInteger() const final { return std::make_unique<SInt64>(value()); }

private:
    virtual std::int64_t value() const = 0;
};

template <typename Base>
class TypedFunction<double, Base> : public Base {
public:
    FunctionType getReturnType() const final { return FUNCTYPE_FLOAT; }
    std::unique_ptr<Float> evalFloat() const final { return std::make_unique<Float>(value()); }

private:
    virtual double value() const = 0;
};

template <typename Base>
class TypedFunction<String, Base> : public Base {
public:
    FunctionType getReturnType() const final { return FUNCTYPE_STRING; }
    std::unique_ptr<String> evalString() const final { return std::make_unique<String>(value()); }

private:
    virtual String value() const = 0;
};

} // namespace vexmir
