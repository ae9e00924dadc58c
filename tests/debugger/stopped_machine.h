// A processor, RAM and the devices with no guest running, for typing debugger lines at.
#pragma once

#include "config/config_parser.h"
#include "cpu/ppc_cpu.h"
#include "cpu/ppc_memory.h"
#include "debugger/debugger.h"
#include "foundation/memory_file.h"
#include "io/io.h"
#include "support/fake_display.h"
#include "support/outcome.h"
#include "support/scratch_directory.h"

#include <gtest/gtest.h>

namespace vexmir {

struct Exchange {
    std::string line;
    std::string answer;
};

class StoppedMachine : public testing::Test {
protected:
    static constexpr std::uint32_t kRamSize = 64 << 20;

    // The scratch directory is a member, so it already exists when its path goes into the
    // configuration, and the machine of each test has its own NVRAM file. The configuration is
    // loaded before memory, processor and devices are set up, and the debugger is made last, on
    // top of them.
    StoppedMachine() {
        gConfig = &mConfig;
        cpu_init_config();
        io_init_config();
        const std::string text = "nvram_file = \"" + mDirectory.path("nvram") + "\"\n";
        ConstMemMapFile file(text.data(), text.size());
        mConfig.load(file);
        ppc_init_physical_memory(kRamSize);
        cpu_init();
        io_init();
        debugger = std::make_unique<Debugger>();
    }
    // The configuration is a member, so the global pointer must not outlive the fixture.
    ~StoppedMachine() override { gConfig = nullptr; }

    /// What the line prints, followed by its error if it has one, without the last newline.
    std::string type(const std::string& line) {
        testing::internal::CaptureStdout();
        // A line that throws leaves resumed as it was, so its value tells something only after a
        // line without an error.
        const std::string error = thrownBy([&] { resumed = debugger->parse(line + "\n"); });
        std::string answer = testing::internal::GetCapturedStdout();
        if (error != "no exception")
            return answer + error;
        // One newline goes, so an answer that ends in an empty line still shows it.
        if (answer.ends_with('\n'))
            answer.pop_back();
        return answer;
    }

    void expectAnswers(std::initializer_list<Exchange> exchanges) {
        for (const Exchange& exchange : exchanges)
            EXPECT_EQ(type(exchange.line), exchange.answer) << exchange.line;
    }

    FakeDisplay display;
    std::unique_ptr<Debugger> debugger;
    bool resumed = false;

private:
    ScratchDirectory mDirectory;
    ConfigParser mConfig;
};

inline std::string repeated(std::string_view text, int times) {
    std::string result;
    while (times-- > 0)
        result += text;
    return result;
}

} // namespace vexmir
