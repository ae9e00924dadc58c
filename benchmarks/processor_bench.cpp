// How fast the processor runs compiled C, with translation on, beside the same C on the host.
//
//     processor_bench                    times both workloads
//     processor_bench WORKLOAD ROUNDS    only runs the guest and prints its instruction count

#include "support/bare_machine.h"
#include "workload/workload.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include <unistd.h>

namespace vexmir {
namespace {

constexpr std::uint32_t kRounds = 5;
constexpr int kAttempts = 25;

struct Workload {
    const char* name;
    std::uint32_t (*native)(std::uint32_t rounds);
};

constexpr Workload kWorkloads[] = {{"integer", integer_workload}, {"floating", floating_workload}};

BareMachine machine_for(std::string_view workload) {
    BareMachine machine;
    machine.load(GUEST_DIRECTORY "/" + std::string(workload) + ".elf");
    return machine;
}

struct Timing {
    double seconds = 1e9;
    std::uint32_t checksum = 0;

    /// Keeps the shortest time, which is the one least disturbed by the rest of the host.
    void attempt(auto run) {
        const auto start = std::chrono::steady_clock::now();
        checksum = run();
        const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
        seconds = std::min(seconds, taken.count());
    }
};

bool measure(const Workload& workload, std::FILE* report) {
    BareMachine machine = machine_for(workload.name);
    Timing guest, native;
    for (int i = 0; i < kAttempts; ++i) {
        gCPU.tb = 0;
        guest.attempt([&] { return machine.call({kRounds}); });
        native.attempt([&] { return workload.native(kRounds); });
    }

    const bool agrees = guest.checksum == native.checksum;
    std::fprintf(report, "%-9s %4.0f million guest instructions a second, %4.1f times the native time, ",
                 workload.name, static_cast<double>(gCPU.tb) / guest.seconds / 1e6,
                 guest.seconds / native.seconds);
    std::fprintf(report, "checksum %08x %s\n", guest.checksum, agrees ? "matches" : "DIFFERS");
    return agrees;
}

} // namespace
} // namespace vexmir

int main(int argc, char** argv) {
    using namespace vexmir;

    // The processor's own log and status lines are of no interest here.
    std::FILE* report = fdopen(dup(STDOUT_FILENO), "w");
    if (!report || !std::freopen("/dev/null", "w", stdout))
        return EXIT_FAILURE;

    if (argc == 3) {
        machine_for(argv[1]).call({static_cast<std::uint32_t>(std::atoi(argv[2]))});
        std::fprintf(report, "%llu\n", static_cast<unsigned long long>(gCPU.tb));
        return EXIT_SUCCESS;
    }

    bool sound = true;
    for (const Workload& workload : kWorkloads)
        sound &= measure(workload, report);
    return sound ? EXIT_SUCCESS : EXIT_FAILURE;
}
