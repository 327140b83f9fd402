// Writing UTF-8 to a console that takes UTF-16: the bytes are decoded (a byte
// that begins no well-formed sequence becomes U+FFFD; an incomplete sequence
// at the end is kept for the next write) and handed over in pieces of at most
// kPieceCodePoints code points, each offered again until the console has
// taken all of it. Portable: the console itself is behind ConsoleSink.
#pragma once

#include <cstddef>
#include <string_view>

#include "print.hpp"

namespace platform {

class ConsoleSink {
public:
    // Offers `size` UTF-16 code units. Returns 0 and sets `taken` to the
    // number of units the console took, or returns the console's error code.
    virtual int write(const char16_t* units, std::size_t size, std::size_t& taken) = 0;

protected:
    ~ConsoleSink() = default;
};

class ConsoleWriter {
public:
    static constexpr std::size_t kPieceCodePoints = 16000;

    // The error of a write that ended because the console reported success
    // but took nothing: the write stops rather than offer the same units for
    // ever.
    static constexpr int kNoProgress = -1;

    // Writes the bytes. On success the count is all of them (a sequence kept
    // for the next write included); when the console fails or stops taking,
    // the write ends at once and the count is the bytes before the first code
    // point it did not take.
    PrintResult write(std::string_view bytes, ConsoleSink& sink);

private:
    unsigned char pending_[4]{};
    std::size_t pending_size_ = 0;
};

}  // namespace platform
