// The process: start-up before main, the immediate end, and the raw error
// stream used by fatal reports. Start-up is a static initialiser in
// process_posix.cpp / process_windows.cpp and needs no call: on POSIX it
// ignores SIGPIPE and SIGXFSZ (a write to a pipe whose reader has gone, or
// past the file-size limit, just fails) and ends the process with status 2
// on SIGINT and SIGQUIT, unless the process started with them ignored; on
// Windows it sets the error mode and the console control handler.
#pragma once

#include <cstddef>

namespace platform::process {

// Ends the process at once with the status: no destructors, no flushing.
[[noreturn]] void exit_now(int status) noexcept;

// Blocks the calling thread for good, while another one ends the process.
[[noreturn]] void park() noexcept;

// Writes all the bytes to standard error, unbuffered and without allocating;
// gives up quietly when the stream cannot be written.
void write_error(const char* data, std::size_t size) noexcept;

// The calling thread's identifier, for reports.
unsigned long thread_id() noexcept;

#if defined(_WIN32)
// The error-mode flags added at start-up: no dialog on a critical error (1),
// on a fault (2) or on a failure to open a file (0x8000).
inline constexpr unsigned kErrorModeFlags = 0x0001 | 0x0002 | 0x8000;

// Whether a console control event ends the run (Ctrl+C, Ctrl+Break) rather
// than being left to the system (close, logoff, shutdown).
bool control_event_ends_run(unsigned long event) noexcept;
#endif

}  // namespace platform::process
