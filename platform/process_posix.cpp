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

bool start() noexcept {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);

    struct sigaction interrupt {};
    interrupt.sa_handler = on_interrupt;
    sigemptyset(&interrupt.sa_mask);
    interrupt.sa_flags = SA_RESTART;
    sigaction(SIGINT, &interrupt, nullptr);
    sigaction(SIGQUIT, &interrupt, nullptr);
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
