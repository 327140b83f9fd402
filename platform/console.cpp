#include "console.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "utf8.hpp"

namespace platform {

namespace {

// One piece on its way to the console: its UTF-16 units and, per code point,
// how many of the current request's bytes it stands for.
class Piece {
public:
    explicit Piece(ConsoleSink& sink) : sink_(sink) {}

    bool full() const { return code_points_ == ConsoleWriter::kPieceCodePoints; }

    void add(std::int32_t cp, std::size_t request_bytes) {
        const auto u = static_cast<std::uint32_t>(cp);
        if (u < 0x10000) {
            units_[size_++] = static_cast<char16_t>(u);
        } else {
            units_[size_++] = static_cast<char16_t>(0xD800 + ((u - 0x10000) >> 10));
            units_[size_++] = static_cast<char16_t>(0xDC00 + ((u - 0x10000) & 0x3FF));
        }
        bytes_[code_points_++] = static_cast<std::uint8_t>(request_bytes);
    }

    // Offers the piece until the console has taken all of it. Returns 0, or
    // the error that ended the write; `written` counts the request's bytes
    // of the code points taken.
    int flush(std::size_t& written) {
        std::size_t offered = 0;
        int error = 0;
        while (offered < size_) {
            std::size_t taken = 0;
            error = sink_.write(units_ + offered, size_ - offered, taken);
            if (error == 0 && taken == 0) {
                error = ConsoleWriter::kNoProgress;
            }
            if (error != 0) {
                break;
            }
            offered += std::min(taken, size_ - offered);
        }
        // Count the bytes of the code points whose units were all taken.
        std::size_t unit = 0;
        for (std::size_t i = 0; i < code_points_; ++i) {
            unit += units_[unit] >= 0xD800 && units_[unit] < 0xDC00 ? 2 : 1;
            if (unit > offered) {
                break;
            }
            written += bytes_[i];
        }
        size_ = 0;
        code_points_ = 0;
        return error;
    }

private:
    ConsoleSink& sink_;
    char16_t units_[2 * ConsoleWriter::kPieceCodePoints]{};
    std::uint8_t bytes_[ConsoleWriter::kPieceCodePoints]{};
    std::size_t size_ = 0;
    std::size_t code_points_ = 0;
};

}  // namespace

PrintResult ConsoleWriter::write(std::string_view bytes, ConsoleSink& sink) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t written = 0;
    int error = 0;
    // A piece is large; it lives on the heap rather than on a small stack.
    auto piece = std::make_unique<Piece>(sink);
    const auto add = [&](std::int32_t cp, std::size_t request_bytes) {
        piece->add(cp, request_bytes);
        if (piece->full() && error == 0) {
            error = piece->flush(written);
        }
    };

    std::size_t at = 0;
    if (pending_size_ > 0) {
        // Finish the sequence kept from the last write with this one's bytes.
        unsigned char joined[8];
        const std::size_t kept = pending_size_;
        const std::size_t head = std::min<std::size_t>(n, 4);
        std::memcpy(joined, pending_, kept);
        std::memcpy(joined + kept, p, head);
        pending_size_ = 0;
        std::size_t j = 0;
        while (j < kept && error == 0) {
            const utf8::Step step = utf8::decode(joined + j, kept + head - j);
            if (step.truncated) {  // still incomplete: all of this request is kept
                std::memcpy(pending_, joined + j, kept + head - j);
                pending_size_ = kept + head - j;
                return {n, 0};
            }
            const std::size_t end = j + step.length;
            add(step.code_point, end > kept ? end - std::max(j, kept) : 0);
            j = end;
        }
        at = j - kept;
    }
    while (at < n && error == 0) {
        const utf8::Step step = utf8::decode(p + at, n - at);
        if (step.truncated) {
            pending_size_ = n - at;
            std::memcpy(pending_, p + at, pending_size_);
            break;
        }
        add(step.code_point, step.length);
        at += step.length;
    }
    if (error == 0) {
        error = piece->flush(written);
    }
    if (error != 0) {
        pending_size_ = 0;  // the rest of a failed write is dropped
        return {written, error};
    }
    return {n, 0};
}

}  // namespace platform
