#include "platform/core/process.h"

#include "platform/core/machine.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace plat {
namespace {

// Runs on its own thread: feeds the child's standard input, then reaps the child. SIGPIPE is blocked in
// this thread only, so a child that exits without reading makes write() fail with EPIPE instead of killing
// the program; a SIGPIPE left pending on the thread is taken before the thread ends.
void FeedAndReap(pid_t pid, int fd, std::string text) {
    sigset_t pipeSet;
    sigemptyset(&pipeSet);
    sigaddset(&pipeSet, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSet, nullptr);
    if (fd >= 0) {
        size_t done = 0;
        while (done < text.size()) {
            ssize_t n = write(fd, text.data() + done, text.size() - done);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                break; // EPIPE: the child is gone or closed its input
            }
            done += static_cast<size_t>(n);
        }
        close(fd);
        timespec zero{0, 0};
        while (sigtimedwait(&pipeSet, nullptr, &zero) == SIGPIPE) {
        }
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

LaunchResult Failed(int error) {
    LaunchResult r;
    r.error = error;
    r.errorText = SystemErrorText(error);
    return r;
}

} // namespace

LaunchResult LaunchProcess(const std::string& path, const std::vector<std::string>& args,
                           const std::optional<std::string>& stdinText) {
    if (path.empty())
        return Failed(ENOENT);
    int pipeFds[2] = {-1, -1};
    if (stdinText && pipe2(pipeFds, O_CLOEXEC) != 0)
        return Failed(errno);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdinText)
        posix_spawn_file_actions_adddup2(&actions, pipeFds[0], STDIN_FILENO); // dup2 clears close-on-exec
    // Nothing else of ours reaches the child.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    int rc = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (stdinText)
        close(pipeFds[0]);
    if (rc != 0) {
        if (stdinText)
            close(pipeFds[1]);
        return Failed(rc);
    }
    try {
        std::thread(FeedAndReap, pid, stdinText ? pipeFds[1] : -1, stdinText ? *stdinText : std::string())
            .detach();
    } catch (const std::system_error&) {
        // No thread to feed or reap: the child still runs and sees end of file on its input.
        if (stdinText)
            close(pipeFds[1]);
    }
    LaunchResult r;
    r.started = true;
    r.pid = pid;
    return r;
}

} // namespace plat
