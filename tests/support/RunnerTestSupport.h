// Running the `rotorfall` executable from a test: arguments in, exit code,
// standard output and standard error out. No shell is involved.
//
//   auto r = runnertest::runRotorfall({"--headless", "--seed", "1", "--frames", "10"});
//   EXPECT_EQ(r.exitCode, 0);
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace runnertest {

struct RunResult {
    int exitCode = -1;      // -1 when killed by a signal
    int signal = 0;
    std::string out, err;
};

// `stdinText` is written to the child's standard input (for "--script -");
// `env` entries ("NAME=value") are added to (or replace) the environment.
inline RunResult runProgram(const std::string& program, const std::vector<std::string>& args,
                            const std::string& stdinText = {},
                            const std::vector<std::string>& env = {}) {
    RunResult result;
    ::signal(SIGPIPE, SIG_IGN); // a child that never reads its stdin must not kill the test
    int in[2], out[2], err[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0 || ::pipe(err) != 0) return result;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) ::close(fd);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (const std::string& e : env) {
            const size_t eq = e.find('=');
            if (eq != std::string::npos) ::setenv(e.substr(0, eq).c_str(), e.c_str() + eq + 1, 1);
        }
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    // Feed stdin and drain both outputs together so no pipe fills up.
    size_t fed = 0;
    int inFd = in[1];
    if (stdinText.empty()) { ::close(inFd); inFd = -1; }
    bool outOpen = true, errOpen = true;
    char buf[65536];
    while (outOpen || errOpen || inFd >= 0) {
        pollfd fds[3];
        int n = 0;
        if (outOpen) fds[n++] = {out[0], POLLIN, 0};
        if (errOpen) fds[n++] = {err[0], POLLIN, 0};
        if (inFd >= 0) fds[n++] = {inFd, POLLOUT, 0};
        if (::poll(fds, static_cast<nfds_t>(n), -1) < 0) break;
        for (int i = 0; i < n; ++i) {
            if (!fds[i].revents) continue;
            if (fds[i].fd == inFd) {
                const ssize_t w = ::write(inFd, stdinText.data() + fed, stdinText.size() - fed);
                if (w > 0) fed += static_cast<size_t>(w);
                if (w <= 0 || fed == stdinText.size()) { ::close(inFd); inFd = -1; }
                continue;
            }
            const ssize_t r = ::read(fds[i].fd, buf, sizeof buf);
            std::string& sink = fds[i].fd == out[0] ? result.out : result.err;
            if (r > 0) sink.append(buf, static_cast<size_t>(r));
            else if (fds[i].fd == out[0]) outOpen = false;
            else errOpen = false;
        }
    }
    ::close(out[0]);
    ::close(err[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    return result;
}

// The words that start `rotorfall`. In a cross build the tests themselves run
// under the target's emulator and cannot exec a foreign binary (there may be
// no binfmt handler), so the emulator comes first.
inline std::vector<std::string> runnerCommand() {
    std::vector<std::string> words;
#ifdef ROTORFALL_RUNNER_EMULATOR
    const std::string emulator = ROTORFALL_RUNNER_EMULATOR;
    size_t start = 0;
    while (start < emulator.size()) {
        size_t end = emulator.find(' ', start);
        if (end == std::string::npos) end = emulator.size();
        if (end > start) words.push_back(emulator.substr(start, end - start));
        start = end + 1;
    }
#endif
    words.push_back(ROTORFALL_RUNNER);
    return words;
}

inline RunResult runRotorfall(const std::vector<std::string>& args, const std::string& stdinText = {},
                              const std::vector<std::string>& env = {}) {
    std::vector<std::string> command = runnerCommand();
    const std::string program = command.front();
    command.erase(command.begin());
    command.insert(command.end(), args.begin(), args.end());
    return runProgram(program, command, stdinText, env);
}

} // namespace runnertest
