/*
 * Builds the out-of-memory report in a fixed buffer on the stack, so that running out of memory
 * needs no more of it. The first thread to set `reporting` writes the report and exits; a later
 * one parks, so two reports never mix. The flag is never cleared, and interrupt handling reads it
 * through in_progress().
 */
#include "fatal.hpp"

#include <atomic>
#include <charconv>
#include <string_view>

#include "process.hpp"

namespace platform::fatal {

namespace {

std::atomic<bool> reporting{false};

// Appends to a fixed buffer; a report must not allocate.
class Line {
public:
    Line& operator<<(std::string_view text) noexcept {
        for (const char c : text) {
            // Text past 256 bytes is dropped: a long report is cut short, not overrun.
            if (size_ < sizeof buffer_) {
                buffer_[size_++] = c;
            }
        }
        return *this;
    }
    Line& operator<<(unsigned long long number) noexcept {
        // A 64-bit value has at most 20 digits, so to_chars always has room.
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
        return *this << std::string_view(digits, static_cast<std::size_t>(end - digits));
    }
    void write() const noexcept { process::write_error(buffer_, size_); }

private:
    char buffer_[256]{};
    std::size_t size_ = 0;
};

}  // namespace

bool in_progress() noexcept { return reporting.load(); }

void out_of_memory(std::size_t request) noexcept {
    if (reporting.exchange(true)) {
        // Another thread is already reporting and will end the process.
        process::park();
    }
    Line line;
    line << "cannot allocate " << request << " bytes\n"
         << "fatal error: out of memory\n"
         << "\n"
         << "thread " << process::thread_id() << " [running]: memory allocation\n";
    line.write();
    process::exit_now(2);
}

}  // namespace platform::fatal
