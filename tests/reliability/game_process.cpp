/*
 * Starts one child with posix_spawn, both output streams appended to one file, and tracks it until
 * waitpid has collected its status. The state hangs on pid_: above zero it means a child not yet
 * collected, and it returns to 0 once that is done. Start() overwrites pid_, so call it only when
 * no child is held, and read the exit code and signal after the child has ended.
 */
#include "game_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

extern char** environ;

namespace reliability {

GameProcess::~GameProcess() {
    if (pid_ > 0) Kill();
}

bool GameProcess::Start(const std::string& binary, const std::vector<std::string>& args,
                        const std::string& outputFile) {
    exitCode_ = -1;
    signal_ = 0;
    std::vector<std::string> argv{binary};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    // cargv points into the strings of argv, so argv must not change before the spawn.
    for (std::string& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, binary.c_str(), &actions, nullptr, cargv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        error_ = "cannot start " + binary + ": " + std::strerror(rc);
        return false;
    }
    pid_ = pid;
    return true;
}

void GameProcess::Reaped(int status) {
    pid_ = 0;
    if (WIFEXITED(status)) exitCode_ = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) signal_ = WTERMSIG(status);
}

bool GameProcess::Running() {
    if (pid_ <= 0) return false;
    int status = 0;
    pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == 0) return true;
    if (r == pid_)
        Reaped(status);
    else
        pid_ = 0;
    return false;
}

bool GameProcess::Kill() {
    // Running() first reaps a child that has already exited, so no signal goes to a pid the system
    // may have given to another process.
    if (!Running()) return false;
    ::kill(pid_, SIGKILL);
    Wait();
    return signal_ == SIGKILL;
}

void GameProcess::Wait() {
    if (pid_ <= 0) return;
    int status = 0;
    pid_t r;
    // A signal handler can interrupt the wait; only EINTR is retried.
    do r = waitpid(pid_, &status, 0);
    while (r < 0 && errno == EINTR);
    if (r == pid_)
        Reaped(status);
    else
        pid_ = 0;
}

}  // namespace reliability
