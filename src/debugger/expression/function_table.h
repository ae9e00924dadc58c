// Every operator and named function of the language is a row of one table. A row is chosen by its
// name and by the types of the arguments.
#pragma once

#include "debugger/expression/function.h"

namespace vexmir {

struct eval_func_desc {
    const char* name; // null in the row that ends a table
    int paramcount;
    FunctionType types[8];
    std::unique_ptr<Function> (*create)();
};

extern const eval_func_desc gStdEvalFunctions[];

enum ProtoMatch { MatchExact, MatchWithConversions, MatchNone };

/// Whether a value of type `actual` may be passed for a parameter of type `declared`.
bool eval_type_convertible(FunctionType actual, FunctionType declared);

/// `args` holds `Function`s.
ProtoMatch eval_match_proto(const Enumerator& args, unsigned paramcount, const FunctionType* types);

/// A node of the first row that fits exactly, or else of the first that fits with conversions. The
/// node takes over the arguments. Null when no row fits; the arguments then stay with the caller.
std::unique_ptr<Function> find_std_eval_function(const String& name, const Enumerator& args,
                                                 const eval_func_desc* table);

} // namespace vexmir
