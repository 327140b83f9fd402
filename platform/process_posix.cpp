#include <unistd.h>
#include <csignal>

#include <sys/syscall.h>

#include "fatal.hpp"
#include "process.hpp"

namespace platform::process {

namespace {

// Ctrl+C (SIGINT) and Ctrl+\ (SIGQUIT) end the run with status 2 and write
// nothing. A fatal report being written is completed first: its writer ends
// the process with the same status.
extern "C" void on_interrupt(int /*signal*/) {
    if (!fatal::in_progress()) {
        _exit(2);
    }
}

// Installs the interrupt handler unless the signal was ignored when the
// process started: a parent that ignores it (a shell's background job) means
// the run should not be stopped by it.
void handle_unless_ignored(int number, const struct sigaction& interrupt) noexcept {
    struct sigaction inherited {};
    if (sigaction(number, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN) {
        return;
    }
    sigaction(number, &interrupt, nullptr);
}

bool start() noexcept {
    // A write to a pipe whose reader has gone, or past the file-size limit,
    // just fails (EPIPE, EFBIG) instead of ending the process.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
    sigaction(SIGXFSZ, &ignore, nullptr);

    struct sigaction interrupt {};
    interrupt.sa_handler = on_interrupt;
    sigemptyset(&interrupt.sa_mask);
    interrupt.sa_flags = SA_RESTART;
    handle_unless_ignored(SIGINT, interrupt);
    handle_unless_ignored(SIGQUIT, interrupt);
    return true;
}

[[maybe_unused]] const bool started = start();

}  // namespace

void exit_now(int status) noexcept { _exit(status); }

void park() noexcept {
    for (;;) {
        pause();
    }
}

void write_error(const char* data, std::size_t size) noexcept {
    while (size > 0) {
        const ssize_t written = ::write(STDERR_FILENO, data, size);
        if (written <= 0) {
            return;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

unsigned long thread_id() noexcept { return static_cast<unsigned long>(syscall(SYS_gettid)); }

}  // namespace platform::process
