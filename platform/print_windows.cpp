/*
 * Sends text to a handle by one of two paths. A console gets it through ConsoleWriter, which
 * decodes the UTF-8 and calls the sink here with UTF-16 units; any other handle gets the bytes as
 * they are from one WriteFile call. Standard output is looked up once, during static
 * initialisation, and print() reuses that result.
 */
#include <windows.h>

#include "console.hpp"
#include "print.hpp"

namespace platform {

namespace {

// Standard output as found at start-up: its handle, and whether it is a
// console (GetConsoleMode succeeds on it).
struct StandardOutput {
    HANDLE handle;
    bool console;
};

StandardOutput find_standard_output() {
    const HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    const bool console = handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
    return {handle, console};
}

const StandardOutput standard_output = find_standard_output();

class Console final : public ConsoleSink {
public:
    explicit Console(HANDLE handle) : handle_(handle) {}

    int write(const char16_t* units, std::size_t size, std::size_t& taken) override {
        DWORD written = 0;
        // A piece has at most 2 * 16000 = 32000 units, so the cast to DWORD loses nothing.
        if (WriteConsoleW(handle_, reinterpret_cast<const wchar_t*>(units), static_cast<DWORD>(size), &written,
                          nullptr) == 0) {
            const DWORD error = GetLastError();
            // ConsoleWriter takes 0 for success, so a failure without an error code must still
            // return a nonzero one.
            return error != 0 ? static_cast<int>(error) : static_cast<int>(ERROR_WRITE_FAULT);
        }
        taken = written;
        return 0;
    }

private:
    HANDLE handle_;
};

// The console keeps an incomplete sequence from one write to the next.
ConsoleWriter console_writer;

}  // namespace

PrintResult print_to(void* handle, bool console, std::string_view text) {
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        return {0, static_cast<int>(ERROR_INVALID_HANDLE)};
    }
    if (console) {
        Console sink(handle);
        return console_writer.write(text, sink);
    }
    DWORD written = 0;
    if (WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) == 0) {
        return {written, static_cast<int>(GetLastError())};
    }
    return {written, 0};
}

PrintResult print(std::string_view text) { return print_to(standard_output.handle, standard_output.console, text); }

}  // namespace platform
