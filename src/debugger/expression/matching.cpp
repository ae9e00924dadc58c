#include "debugger/expression/function_table.h"

#include <cstring>

namespace vexmir {
namespace {

const eval_func_desc* bestRow(const String& name, const Enumerator& args, const eval_func_desc* table) {
    const eval_func_desc* converting = nullptr;
    for (const eval_func_desc* row = table; row->name; ++row) {
        if (std::strcmp(row->name, name.c_str()) != 0)
            continue;
        const ProtoMatch match = eval_match_proto(args, row->paramcount, row->types);
        if (match == MatchExact)
            return row;
        if (match == MatchWithConversions && !converting)
            converting = row;
    }
    return converting;
}

} // namespace

bool eval_type_convertible(FunctionType actual, FunctionType declared) {
    switch (actual) {
    case FUNCTYPE_INTEGER: return true;
    case FUNCTYPE_FLOAT: return declared != FUNCTYPE_INTEGER;
    case FUNCTYPE_STRING: return declared == FUNCTYPE_STRING;
    default: return false;
    }
}

ProtoMatch eval_match_proto(const Enumerator& args, unsigned paramcount, const FunctionType* types) {
    const auto count = static_cast<unsigned>(args.count());
    const bool openEnded = paramcount > 0 && types[paramcount - 1] == FUNCTYPE_ANY;
    if (openEnded ? count < paramcount : count != paramcount)
        return MatchNone;

    ProtoMatch match = MatchExact;
    const auto checked = static_cast<int>(openEnded ? paramcount - 1 : paramcount);
    for (int i = 0; i < checked; ++i) {
        const FunctionType actual = static_cast<const Function*>(args[i])->getReturnType();
        if (!eval_type_convertible(actual, types[i]))
            return MatchNone;
        if (actual != types[i])
            match = MatchWithConversions;
    }
    return match;
}

std::unique_ptr<Function> find_std_eval_function(const String& name, const Enumerator& args,
                                                 const eval_func_desc* table) {
    const eval_func_desc* row = bestRow(name, args, table);
    if (!row)
        return nullptr;
    std::unique_ptr<Function> node = row->create();
    for (Function* arg : args.elements<Function>())
        node->setArg(node->getArgCount(), arg);
    return node;
}

} // namespace vexmir
