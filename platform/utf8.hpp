// UTF-8: the walk of a text by code point, and the encoding of code points.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::utf8 {

inline constexpr std::int32_t kReplacement = 0xFFFD;

// One step of the walk. A well-formed sequence gives its code point and its
// length; anything else gives U+FFFD and length 1. `truncated` tells that the
// bytes were the start of a well-formed sequence cut short by the end.
struct Step {
    std::int32_t code_point;
    std::size_t length;
    bool truncated;
};

// Decodes at p, with n >= 1 bytes available; no byte at p[n] or later is read.
// The well-formed sequences: 00..7F; C2..DF then one continuation; E0 A0..BF,
// ED 80..9F, other E1..EF 80..BF, then one continuation; F0 90..BF,
// F4 80..8F, F1..F3 80..BF, then two continuations. Continuations are 80..BF.
inline Step decode(const unsigned char* p, std::size_t n) noexcept {
    const unsigned b0 = p[0];
    if (b0 < 0x80) {
        return {static_cast<std::int32_t>(b0), 1, false};
    }
    std::size_t length = 0;
    unsigned lo = 0x80;
    unsigned hi = 0xBF;
    std::uint32_t cp = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        cp = b0 & 0x1FU;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        cp = b0 & 0x0FU;
        if (b0 == 0xE0) {
            lo = 0xA0;
        } else if (b0 == 0xED) {
            hi = 0x9F;
        }
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        cp = b0 & 0x07U;
        if (b0 == 0xF0) {
            lo = 0x90;
        } else if (b0 == 0xF4) {
            hi = 0x8F;
        }
    } else {
        return {kReplacement, 1, false};
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (i == n) {
            return {kReplacement, 1, true};
        }
        const unsigned b = p[i];
        if (b < lo || b > hi) {
            return {kReplacement, 1, false};
        }
        cp = cp << 6 | (b & 0x3FU);
        lo = 0x80;
        hi = 0xBF;
    }
    return {static_cast<std::int32_t>(cp), length, false};
}

// The code points of a text, in order: a range for range-based for.
class CodePoints {
public:
    explicit CodePoints(std::string_view text) noexcept
        : begin_(reinterpret_cast<const unsigned char*>(text.data())), end_(begin_ + text.size()) {}

    class iterator {
    public:
        iterator(const unsigned char* at, const unsigned char* end) noexcept : at_(at), end_(end) { load(); }
        std::int32_t operator*() const noexcept { return step_.code_point; }
        iterator& operator++() noexcept {
            at_ += step_.length;
            load();
            return *this;
        }
        bool operator!=(const iterator& other) const noexcept { return at_ != other.at_; }

    private:
        void load() noexcept {
            if (at_ != end_) {
                step_ = decode(at_, static_cast<std::size_t>(end_ - at_));
            }
        }
        const unsigned char* at_;
        const unsigned char* end_;
        Step step_{0, 0, false};
    };

    iterator begin() const noexcept { return {begin_, end_}; }
    iterator end() const noexcept { return {end_, end_}; }

private:
    const unsigned char* begin_;
    const unsigned char* end_;
};

// The shortest UTF-8 form of the code points; a value that is no Unicode
// scalar value (a surrogate, a negative value, anything above U+10FFFF) is
// written as U+FFFD.
std::string encode(const std::vector<std::int32_t>& code_points);

}  // namespace platform::utf8
