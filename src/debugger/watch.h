// An expression that is shown with every register display.
#pragma once

#include "debugger/expression/function.h"

namespace vexmir {

class Watch : public Object {
public:
    Watch(const String* name, std::unique_ptr<Function> expr) : mName(name), mExpr(std::move(expr)) {}

    /// Evaluates the expression, and throws what that throws.
    int toString(char* buf, int maxlen) const override;

private:
    String mName;
    std::unique_ptr<Function> mExpr;
};

} // namespace vexmir
