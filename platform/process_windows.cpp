#include <windows.h>

#include "fatal.hpp"
#include "process.hpp"

namespace platform::process {

static_assert(kErrorModeFlags == (SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX));

namespace {

// Ctrl+C and Ctrl+Break end the run at once with status 2, writing nothing;
// a fatal report being written is completed first (its writer ends the
// process with the same status). Closing the console, logging off and
// shutting down are left to the system's default handling.
BOOL WINAPI on_control_event(DWORD event) {
    if (control_event_ends_run(event)) {
        if (fatal::in_progress()) {
            park();
        }
        ExitProcess(2);
    }
    return FALSE;
}

bool start() noexcept {
    // No dialog on a critical error, a fault or a file that cannot be opened,
    // on top of the inherited mode.
    const UINT inherited = SetErrorMode(0);
    SetErrorMode(inherited | kErrorModeFlags);
    SetConsoleCtrlHandler(on_control_event, TRUE);
    return true;
}

[[maybe_unused]] const bool started = start();

}  // namespace

bool control_event_ends_run(unsigned long event) noexcept { return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT; }

void exit_now(int status) noexcept { ExitProcess(static_cast<UINT>(status)); }

void park() noexcept {
    for (;;) {
        Sleep(INFINITE);
    }
}

void write_error(const char* data, std::size_t size) noexcept {
    const HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
    while (size > 0 && handle != nullptr && handle != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        if (WriteFile(handle, data, static_cast<DWORD>(size), &written, nullptr) == 0 || written == 0) {
            return;
        }
        data += written;
        size -= written;
    }
}

unsigned long thread_id() noexcept { return GetCurrentThreadId(); }

}  // namespace platform::process
