#include "support/outcome.h"
#include "support/scratch_directory.h"

#include "foundation/assertion.h"
#include "foundation/local_file.h"
#include "foundation/log.h"

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

namespace vexmir {
namespace {

constexpr Log log{"IO/TEST"};

TEST(Exception, Reasons) {
    const std::string tooLong(300, 'x');
    const std::pair<String, std::string> cases[] = {
        {InternalException().text(), "Unknown Exception"},
        {MsgException(tooLong.c_str()).text(), tooLong.substr(0, 255)},
        {MsgfException("%s!", tooLong.c_str()).text(), tooLong.substr(0, 255)},
        {IOException(ENOENT).text(), "I/O error: No such file or directory"},
        {NotImplementedException("", 0).text(), "Function not implemented"},
        {NotImplementedException("data", 0).text(), "Function not implemented: data"},
        {IllegalArgumentException().text(), "Illegal argument: failure_test:" + std::to_string(__LINE__)},
        {TypeCastException("A", "B").text(), "Bad type cast: (A) B"},
    };
    for (const auto& [actual, expected] : cases)
        EXPECT_EQ(actual.view(), expected);
}

TEST(Assertion, NamesItsPlaceAndTraps) {
    EXPECT_EXIT(KZ_ASSERT(1 > 2), testing::KilledBySignal(SIGTRAP),
                "^in file failure_test, line [0-9]+: assertion failed: 1 > 2\nsending SIGTRAP...$");
}

TEST(Log, AFatalLineWritesBufferedDataAndEndsOtherThreads) {
    const ScratchDirectory directory;
    const auto fail = [&] {
        const std::thread bystander(pause);
        LocalFile file(directory.path("data"), AccessWrite, FileOpenCreate);
        file.writex("kept", 4);
        log.info("plain\n");
        log.warning("odd %d\n", 1);
        log.fatal("bad %02x\n", 2);
    };
    EXPECT_FATAL(fail(), "^.IO/TEST. plain\n.IO/TEST. <Warning> odd 1\n.IO/TEST. <Error> bad 02\n$");
    EXPECT_EQ(directory.read("data"), "kept");
}

} // namespace
} // namespace vexmir
