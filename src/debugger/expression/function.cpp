#include "debugger/expression/function.h"

#include "foundation/assertion.h"
#include "foundation/exception.h"

#include <cmath>
#include <limits>

namespace vexmir {
namespace {

[[noreturn]] void notAValueType(SourceSite site = SourceSite::here()) {
    kz_assert_failed(site, "a value is an integer, a float or a string");
}

std::int64_t truncated(double value) {
    using Limits = std::numeric_limits<std::int64_t>;
    if (std::isnan(value))
        return 0;
    if (std::abs(value) >= 0x1p63)
        return value < 0 ? Limits::min() : Limits::max();
    return static_cast<std::int64_t>(value);
}

std::int64_t numberIn(const String& text) {
    std::uint64_t value = 0;
    return text.toInt64(value, 10) ? static_cast<std::int64_t>(value) : 0;
}

} // namespace

const char* function_type_name(FunctionType type) {
    switch (type) {
    case FUNCTYPE_INTEGER: return "integer";
    case FUNCTYPE_FLOAT: return "float";
    case FUNCTYPE_STRING: return "string";
    default: notAValueType();
    }
}

std::unique_ptr<SInt64> Function::evalInteger() const {
    switch (getReturnType()) {
    case FUNCTYPE_INTEGER: throw new NotImplementedException();
    case FUNCTYPE_FLOAT: return std::make_unique<SInt64>(truncated(evalFloat()->value));
    case FUNCTYPE_STRING: return std::make_unique<SInt64>(numberIn(*evalString()));
    default: notAValueType();
    }
}

std::unique_ptr<Float> Function::evalFloat() const {
    switch (getReturnType()) {
    case FUNCTYPE_INTEGER: return std::make_unique<Float>(static_cast<double>(evalInteger()->value));
    case FUNCTYPE_FLOAT:
    case FUNCTYPE_STRING: throw new NotImplementedException();
    default: notAValueType();
    }
}

std::unique_ptr<String> Function::evalString() const {
    switch (getReturnType()) {
    case FUNCTYPE_INTEGER: return std::make_unique<String>(String::format("%qd", &evalInteger()->value));
    case FUNCTYPE_FLOAT: return std::make_unique<String>(String::format("%f", evalFloat()->value));
    case FUNCTYPE_STRING: throw new NotImplementedException();
    default: notAValueType();
    }
}

Function* Function::getArg(unsigned) const { throw new IllegalArgumentException(); }

void Function::setArg(unsigned, Function*) { throw new IllegalArgumentException(); }

Function* PFunction::getArg(unsigned index) const {
    auto* arg = static_cast<Function*>(mArgs[static_cast<int>(index)]);
    if (!arg)
        throw new IllegalArgumentException();
    return arg;
}

void PFunction::setArg(unsigned index, Function* arg) { mArgs.forceSetByIdx(static_cast<int>(index), arg); }

} // namespace vexmir
