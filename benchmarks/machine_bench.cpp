// The finished ppc program: how soon it starts, how fast it runs the integer workload while its
// window is redrawn 50 times a second, and how much memory it takes.

#include "support/ppc_process.h"
#include "support/x_desktop.h"
#include "workload/workload.h"

#include <cstdio>

namespace vexmir {
namespace {

constexpr int kAttempts = 7;
constexpr std::uint32_t kRounds = 40;
// The program prints these texts when the guest begins and when it stops. The time between them is
// what the integer workload is charged with.
constexpr std::string_view kFirstInstruction = "execution started", kLastInstruction = "singlestep set";

double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

/// The shortest of several times is the one least disturbed by the rest of the host.
double shortest(auto secondsTaken) {
    // The first run counts as one of the `kAttempts`, so the loop starts at 1 and no made-up
    // starting value is needed.
    double best = secondsTaken();
    for (int i = 1; i < kAttempts; ++i)
        best = std::min(best, secondsTaken());
    return best;
}

void await(Process& ppc, std::string_view text) {
    // Without this, a program that died early would be timed as if it had reached the text. The
    // exception carries all it printed, which `main` then shows.
    if (!ppc.waitFor(text))
        throw std::runtime_error(ppc.output() + ppc.errors());
}

/// The number behind `label` in a text file.
double numberIn(const std::string& path, std::string_view label) {
    // `std::stod` skips the blanks before the number and stops at the first character behind it,
    // so "VmHWM:   51200 kB" gives 51200.
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);)
        if (line.starts_with(label))
            return std::stod(line.substr(label.size()));
    throw std::runtime_error("cannot read " + path);
}

// The number of rounds travels as the length of the boot arguments: 40 dots ask for 40 rounds. The
// guest never looks at the characters themselves.
std::string workloadMachine(std::uint32_t rounds) {
    return forceBoot(builtFile("machine.elf")) + "ppc_start_resolution = 8\nredraw_interval_msec = 20\n" +
           "prom_env_bootargs = \"" + std::string(rounds, '.') + "\"\n";
}

// Takes the two numbers of the guest's report in the order in which the guest prints them, so the
// order of extraction matters.
struct GuestResult {
    explicit GuestResult(const ScratchDirectory& directory) {
        std::istringstream(guestReport(directory)) >> checksum >> instructions;
    }
    std::uint32_t checksum = 0;
    double instructions = 0;
};

void measureLaunch() {
    const ScratchDirectory directory;
    std::filesystem::copy(VEXMIR_EXAMPLES "/example.img", directory.path());
    // The result is computed before `ppc` is destroyed, so the time to shut the program down is
    // not included.
    const double seconds = shortest([&] {
        const double start = now();
        Process ppc({VEXMIR_PPC, VEXMIR_EXAMPLES "/example.conf"}, directory.path(), kHeadless);
        await(ppc, kFirstInstruction);
        return now() - start;
    });
    std::printf("launch    %4.0f ms to the first instruction, headless, from the example disk\n",
                seconds * 1e3);
}

void measureSpeedAndMemory(const XDesktop& desktop) {
    const ScratchDirectory directory;
    double residentKiB = 0;
    const double guestSeconds = shortest([&] {
        PpcProcess ppc(directory, workloadMachine(kRounds), desktop.environment());
        await(ppc, kFirstInstruction);
        // The clock starts only after the first instruction, which leaves the launch out of the
        // speed.
        const double start = now();
        await(ppc, kLastInstruction);
        const double taken = now() - start;
        // The peak must be read while the process still exists, hence before `ppc` goes out of
        // scope. Each attempt overwrites it, so the last one is reported.
        residentKiB = numberIn("/proc/" + std::to_string(ppc.pid()) + "/status", "VmHWM:");
        return taken;
    });

    const GuestResult guest(directory);
    const double nativeSeconds = shortest([&] {
        const double start = now();
        // Equal checksums show that guest and host did the same work, without which the ratio
        // would mean nothing.
        if (integer_workload(kRounds) != guest.checksum)
            throw std::runtime_error("the guest's checksum differs from the host's");
        return now() - start;
    });
    std::printf("integer   %4.0f million guest instructions a second, %4.1f times the native time\n",
                guest.instructions / guestSeconds / 1e6, guestSeconds / nativeSeconds);
    std::printf("memory    %4.0f MiB resident at most, with a 1024 x 768 window and the touched guest RAM\n",
                residentKiB / 1024);
}

/// Only the processor's thread is counted: under valgrind the other gets far more than its share.
void countInstructions(const XDesktop& desktop) {
    const auto count = [&](std::uint32_t rounds) {
        const ScratchDirectory directory;
        // With separate threads, callgrind writes one profile for each, and "profile-01" is that
        // of the first. The profile is written as the program ends, so `run` has to come before
        // the reading.
        Process({"valgrind", "--tool=callgrind", "--separate-threads=yes", "--callgrind-out-file=profile",
                 VEXMIR_PPC, directory.write("machine.conf", workloadMachine(rounds))},
                directory.path(), desktop.environment())
            .run();
        return std::pair(numberIn(directory.path("profile-01"), "summary:"),
                         GuestResult(directory).instructions);
    };
    // Both runs include the same start and stop. Subtracting the run without rounds from the one
    // with two removes that share from host and guest alike, and leaves the cost of the workload.
    const auto [hostIdle, guestIdle] = count(0);
    const auto [host, guest] = count(2);
    std::printf("integer   %4.1f host instructions for each guest instruction\n",
                (host - hostIdle) / (guest - guestIdle));
}

} // namespace
} // namespace vexmir

int main() try {
    using namespace vexmir;
    // The launch is measured headless, so it comes before the desktop is started and has no second
    // load beside it.
    measureLaunch();
    const XDesktop desktop;
    measureSpeedAndMemory(desktop);
    countInstructions(desktop);
} catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return EXIT_FAILURE;
}
