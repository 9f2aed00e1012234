/*
 * Runs an engine binary as a child process joined by two pipes, its standard input and output,
 * both set non-blocking on the parent's side. Collect appends whatever can be read to output_ and
 * marks the output closed on end of file or a read error. Send writes while also draining replies,
 * so neither process stalls on a full pipe. ReadUntil and Wait call Collect against a millisecond
 * deadline. RunEngine sends one whole input, closes the engine's input and then waits for its
 * exit.
 */
#include "support/engine_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace {

int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

EngineProcess::EngineProcess(const char* binary) {
    signal(SIGPIPE, SIG_IGN);  // an engine that exits mid-write must not kill the test
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    pid_ = fork();
    // In the child the pipe ends become descriptors 0 and 1, and all four originals are closed, so
    // closing in[1] in the parent really ends the engine's input.
    if (pid_ == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        close(in[0]);
        close(in[1]);
        close(out[0]);
        close(out[1]);
        execl(binary, binary, static_cast<char*>(nullptr));
        // Reached only when execl fails; _exit skips the parent's exit handlers and buffered
        // output copied into the child.
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    to_engine_ = in[1];
    from_engine_ = out[0];
    fcntl(to_engine_, F_SETFL, O_NONBLOCK);
    fcntl(from_engine_, F_SETFL, O_NONBLOCK);
}

EngineProcess::~EngineProcess() {
    // exit_code_ stays -1 until Wait reaps the child, so only an unreaped engine is killed here.
    if (pid_ > 0 && exit_code_ == -1) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    CloseInput();
    if (from_engine_ >= 0) close(from_engine_);
}

bool EngineProcess::Collect(int timeout_ms) {
    if (output_closed_) return false;
    pollfd fd{from_engine_, POLLIN, 0};
    // A timeout or a poll error reads nothing but does not count as end of output.
    if (poll(&fd, 1, timeout_ms) <= 0) return true;
    char buffer[4096];
    const ssize_t n = read(from_engine_, buffer, sizeof buffer);
    if (n > 0) {
        output_.append(buffer, static_cast<size_t>(n));
        return true;
    }
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return true;
    output_closed_ = true;
    return false;
}

bool EngineProcess::Send(const std::string& text) {
    size_t sent = 0;
    while (sent < text.size()) {
        if (to_engine_ < 0) return false;
        pollfd fds[2] = {{to_engine_, POLLOUT, 0}, {from_engine_, POLLIN, 0}};
        // Draining replies while writing keeps an engine that is blocked on its full output pipe
        // able to read its input again.
        poll(fds, output_closed_ ? 1 : 2, 1000);
        if (fds[0].revents & (POLLERR | POLLHUP)) return false;
        if (fds[0].revents & POLLOUT) {
            const ssize_t n = write(to_engine_, text.data() + sent, text.size() - sent);
            if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
            if (n > 0) sent += static_cast<size_t>(n);
        }
        if (!output_closed_ && (fds[1].revents & (POLLIN | POLLHUP))) Collect(0);
    }
    return true;
}

bool EngineProcess::ReadUntil(const std::string& needle, int timeout_ms, size_t from) {
    const int64_t deadline = NowMs() + timeout_ms;
    while (output_.find(needle, from) == std::string::npos) {
        const int64_t left = deadline - NowMs();
        // Once time runs out or the output ends, the answer is whatever output_ already holds.
        if (left <= 0 || !Collect(static_cast<int>(left))) return output_.find(needle, from) != std::string::npos;
    }
    return true;
}

void EngineProcess::CloseInput() {
    if (to_engine_ >= 0) close(to_engine_);
    to_engine_ = -1;
}

int EngineProcess::Wait(int timeout_ms) {
    if (pid_ <= 0) return -1;
    const int64_t deadline = NowMs() + timeout_ms;
    while (!output_closed_ && NowMs() < deadline) Collect(static_cast<int>(deadline - NowMs()));
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            // A signal death maps above 128, so SIGKILL (9) gives 137.
            exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return exit_code_;
        }
        if (NowMs() >= deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            // -2 marks the child as reaped, so the destructor does not kill it again, while the
            // caller sees -1.
            exit_code_ = -2;
            return -1;
        }
        usleep(1000);
    }
}

EngineRun RunEngine(const std::string& input, int timeout_ms, const char* binary) {
    EngineProcess engine(binary);
    engine.Send(input);
    engine.CloseInput();
    const int code = engine.Wait(timeout_ms);
    return {engine.Output(), code};
}
