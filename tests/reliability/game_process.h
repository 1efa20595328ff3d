#pragma once
// The real game binary as a child process: started with arguments, its output to a file, and
// either waited for or killed without warning (SIGKILL, as a phone ends a backgrounded game).
#include <string>
#include <vector>

namespace reliability {

class GameProcess {
  public:
    GameProcess() = default;
    ~GameProcess();  // kills a child still running
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // Starts `binary` with `args`, stdout and stderr appended to `outputFile`. False (with the
    // reason in error()) when it could not be started.
    bool Start(const std::string& binary, const std::vector<std::string>& args,
               const std::string& outputFile);
    int pid() const { return pid_; }
    // True while the child has not exited; reaps it once it has.
    bool Running();
    // SIGKILL, then waits for it. True when the kill ended it (false: it had exited already).
    bool Kill();
    // Waits for the child to end by itself.
    void Wait();
    // After the child ended: its exit code, or -1 when a signal ended it.
    int exitCode() const { return exitCode_; }
    int signal() const { return signal_; }
    const std::string& error() const { return error_; }

  private:
    void Reaped(int status);
    int pid_ = 0;
    int exitCode_ = -1;
    int signal_ = 0;
    std::string error_;
};

}  // namespace reliability
