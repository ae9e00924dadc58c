// SDL has no file dialog, so zenity provides it.
#include "display/host/system.h"

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vexmir {
namespace {

/// Starts a program from the search path with `output` as its standard output.
std::optional<pid_t> spawn(std::vector<std::string>& command, int output) {
    std::vector<char*> argv;
    argv.reserve(command.size() + 1);
    for (std::string& word : command)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    // Neither the debugger's input nor the open disk images are the child's business.
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, output, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&files, STDERR_FILENO + 1);
    pid_t child = 0;
    const int error = posix_spawnp(&child, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    return error ? std::nullopt : std::optional(child);
}

std::string readAll(int descriptor) {
    std::string text;
    char chunk[256];
    for (ssize_t count; (count = TEMP_FAILURE_RETRY(read(descriptor, chunk, sizeof chunk))) > 0;)
        text.append(chunk, count);
    return text;
}

bool endsWell(pid_t child) {
    int status = 0;
    return TEMP_FAILURE_RETRY(waitpid(child, &status, 0)) == child && status == 0;
}

/// What the command printed; nothing if it failed.
std::string outputOf(std::vector<std::string> command) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return {};
    const std::optional<pid_t> child = spawn(command, ends[1]);
    close(ends[1]);
    const std::string output = readAll(ends[0]);
    close(ends[0]);
    return child && endsWell(*child) ? output : "";
}

} // namespace

bool sys_gui_open_file_dialog(String& path, const String& title, const String& pattern, const String&,
                              const String&, bool) {
    std::vector<std::string> command{"zenity", "--file-selection", std::string("--title=") + title.c_str()};
    // By custom "*.*" means every file, even one like /dev/cdrom without a dot.
    if (pattern.view() != "*.*")
        command.push_back(std::string("--file-filter=") + pattern.c_str());

    std::string answer = outputOf(std::move(command));
    if (answer.ends_with('\n'))
        answer.pop_back();
    if (answer.empty())
        return false;
    path = answer;
    return true;
}

} // namespace vexmir
