// Runs a program on a private X desktop until its picture stands still, saves that, closes the window
// and exits with the program's status. scripts/run uses it where there is no display.
//
//     photograph picture.ppm program [argument...]

#include "support/x_desktop.h"

#include <iostream>

int main(int argc, char** argv) try {
    using namespace vexmir;
    using Clock = std::chrono::steady_clock;
    constexpr std::chrono::seconds kStillFor{2};

    if (argc < 3)
        throw std::runtime_error("usage: photograph picture.ppm program [argument...]");
    const XDesktop desktop;
    Process program({argv + 2, argv + argc}, ".", desktop.environment());
    program.closeInput(); // nobody is there to answer a prompt

    Screenshot picture;
    auto lastChange = Clock::now();
    const bool settled = program.waitUntil([&] {
        if (Screenshot now = desktop.screenshot(); now != picture || now.pixels.empty()) {
            picture = std::move(now);
            lastChange = Clock::now();
        }
        return Clock::now() - lastChange > kStillFor;
    });
    if (!settled)
        throw std::runtime_error(program.output() + program.errors() + "\nThe picture never stood still.");

    picture.save(argv[1]);
    desktop.closeWindow();
    return program.wait();
} catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return EXIT_FAILURE;
}
