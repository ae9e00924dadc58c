// A child process with pipes to its three standard streams. No wait is without a deadline, and the
// child does not outlive the object.
#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vexmir {

/// Changes to the inherited environment. An empty value removes the variable.
using Environment = std::map<std::string, std::string>;

class Process {
public:
    /// What `wait` gives for a child that does not end. A child killed by signal n gives 128 + n.
    static constexpr int kTimedOut = -1;
    static constexpr std::chrono::seconds kPatience{60};

    explicit Process(std::vector<std::string> command, const std::string& directory = ".",
                     const Environment& environment = {}) {
        std::signal(SIGPIPE, SIG_IGN);
        std::array<int[2], 3> pipes{};
        for (auto& ends : pipes)
            if (pipe2(ends, O_CLOEXEC) != 0)
                throw std::runtime_error("cannot create a pipe");
        const std::array childEnds{pipes[0][0], pipes[1][1], pipes[2][1]};
        mStreams = {pipes[0][1], pipes[1][0], pipes[2][0]};
        // A running guest prints status lines, and must not stall while a test looks elsewhere.
        fcntl(mStreams[STDOUT_FILENO], F_SETPIPE_SZ, 1 << 20);

        mPid = fork();
        if (mPid == 0)
            becomeChild(command, directory, environment, childEnds);
        std::ranges::for_each(childEnds, close);
        if (mPid < 0)
            throw std::runtime_error("cannot start " + command[0]);
    }

    ~Process() {
        if (!hasEnded()) {
            kill(mPid, SIGKILL);
            waitpid(mPid, nullptr, 0);
        }
        std::ranges::for_each(mStreams, closeStream);
    }

    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t pid() const { return mPid; }
    const std::string& output() const { return mText[STDOUT_FILENO]; }
    const std::string& errors() const { return mText[STDERR_FILENO]; }

    /// Writes to the child's standard input, no more than a pipe holds.
    bool send(std::string_view text) {
        return write(mStreams[STDIN_FILENO], text.data(), text.size()) == std::ssize(text);
    }

    void closeInput() { closeStream(mStreams[STDIN_FILENO]); }

    /// Collects output until `condition` holds; false if the child ends or the deadline passes first.
    template <typename Condition>
    bool waitUntil(Condition condition) {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (!condition()) {
            const bool ended = hasEnded();
            if ((!collect() && ended) || std::chrono::steady_clock::now() > deadline)
                return condition();
        }
        return true;
    }

    /// Waits for `text` on standard output, behind what earlier calls found.
    bool waitFor(std::string_view text) {
        if (!waitUntil([&] { return output().find(text, mSearchFrom) != std::string::npos; }))
            return false;
        mSearchFrom = output().find(text, mSearchFrom) + text.size();
        return true;
    }

    /// Waits for the end and all output, and returns the exit status.
    int wait() {
        waitUntil([] { return false; });
        return mStatus;
    }

    /// Sends `input`, closes standard input and waits.
    int run(std::string_view input = {}) {
        send(input);
        closeInput();
        return wait();
    }

private:
    [[noreturn]] static void becomeChild(std::vector<std::string>& command, const std::string& directory,
                                         const Environment& environment, const std::array<int, 3>& streams) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        std::signal(SIGPIPE, SIG_DFL);
        for (int fd = 0; fd < 3; ++fd)
            dup2(streams[fd], fd);
        for (const auto& [name, value] : environment)
            value.empty() ? unsetenv(name.c_str()) : setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> argv(command.size() + 1);
        std::ranges::transform(command, argv.begin(), [](std::string& word) { return word.data(); });
        if (chdir(directory.c_str()) == 0)
            execvp(argv[0], argv.data());
        _exit(127);
    }

    static void closeStream(int& fd) {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }

    bool hasEnded() {
        if (int raw = 0; mStatus == kTimedOut && waitpid(mPid, &raw, WNOHANG) == mPid)
            mStatus = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        return mStatus != kTimedOut;
    }

    /// Reads what arrives within a moment; false if nothing did.
    bool collect() {
        std::array<pollfd, 3> waiting{{{-1, 0, 0}, {mStreams[1], POLLIN, 0}, {mStreams[2], POLLIN, 0}}};
        if (poll(waiting.data(), waiting.size(), 5) <= 0)
            return false;
        for (const int stream : {STDOUT_FILENO, STDERR_FILENO}) {
            if (!waiting[stream].revents)
                continue;
            char piece[4096];
            if (const ssize_t count = read(mStreams[stream], piece, sizeof piece); count > 0)
                mText[stream].append(piece, count);
            else
                closeStream(mStreams[stream]);
        }
        return true;
    }

    pid_t mPid;
    int mStatus = kTimedOut;
    std::array<int, 3> mStreams{};
    std::array<std::string, 3> mText;
    std::size_t mSearchFrom = 0;
};

} // namespace vexmir
