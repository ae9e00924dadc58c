// Looking at the ways an operation fails.
#pragma once

#include "foundation/exception.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <unistd.h>

namespace vexmir {

/// The reason of the `Exception*` that `action` throws, or "no exception".
template <typename Action>
std::string thrownBy(Action action) {
    try {
        action();
    } catch (Exception* thrown) {
        const std::unique_ptr<Exception> error(thrown);
        return std::string(error->text().view());
    }
    return "no exception";
}

/// The log lines that `action` prints.
template <typename Action>
std::string logOf(Action action) {
    testing::internal::CaptureStdout();
    action();
    return testing::internal::GetCapturedStdout();
}

} // namespace vexmir

/// Expects a log line matching the regular expression, and exit status 1. Death tests look only at
/// standard error, so the child's standard output is sent there.
#define EXPECT_FATAL(statement, pattern)                                                                     \
    EXPECT_EXIT(                                                                                             \
        {                                                                                                    \
            dup2(STDERR_FILENO, STDOUT_FILENO);                                                              \
            statement;                                                                                       \
        },                                                                                                   \
        testing::ExitedWithCode(1), pattern)
