// UTF-8: the walk of a text by code point, and the encoding of code points.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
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
// Each length has its own straight path, the shortest first.
inline Step decode(const unsigned char* p, std::size_t n) noexcept {
    constexpr Step kBad{kReplacement, 1, false};
    constexpr Step kCut{kReplacement, 1, true};
    const unsigned b0 = p[0];
    if (b0 < 0x80) {
        return {static_cast<std::int32_t>(b0), 1, false};
    }
    // A continuation byte less 0x80 is below 0x40; every other byte is not.
    if (b0 - 0xC2 < 0xDF - 0xC2 + 1) {
        if (n < 2) {
            return kCut;
        }
        const unsigned c1 = p[1] ^ 0x80U;
        if (c1 >= 0x40) {
            return kBad;
        }
        return {static_cast<std::int32_t>((b0 & 0x1FU) << 6 | c1), 2, false};
    }
    if (b0 - 0xE0 < 0xEF - 0xE0 + 1) {
        if (n < 2) {
            return kCut;
        }
        const unsigned lo = b0 == 0xE0 ? 0xA0 : 0x80;
        const unsigned hi = b0 == 0xED ? 0x9F : 0xBF;
        const unsigned b1 = p[1];
        if (b1 < lo || b1 > hi) {
            return kBad;
        }
        if (n < 3) {
            return kCut;
        }
        const unsigned c2 = p[2] ^ 0x80U;
        if (c2 >= 0x40) {
            return kBad;
        }
        return {static_cast<std::int32_t>((b0 & 0x0FU) << 12 | (b1 & 0x3FU) << 6 | c2), 3, false};
    }
    if (b0 - 0xF0 < 0xF4 - 0xF0 + 1) {
        if (n < 2) {
            return kCut;
        }
        const unsigned lo = b0 == 0xF0 ? 0x90 : 0x80;
        const unsigned hi = b0 == 0xF4 ? 0x8F : 0xBF;
        const unsigned b1 = p[1];
        if (b1 < lo || b1 > hi) {
            return kBad;
        }
        if (n < 3) {
            return kCut;
        }
        const unsigned c2 = p[2] ^ 0x80U;
        if (c2 >= 0x40) {
            return kBad;
        }
        if (n < 4) {
            return kCut;
        }
        const unsigned c3 = p[3] ^ 0x80U;
        if (c3 >= 0x40) {
            return kBad;
        }
        return {static_cast<std::int32_t>((b0 & 0x07U) << 18 | (b1 & 0x3FU) << 12 | c2 << 6 | c3), 4, false};
    }
    return kBad;
}

namespace detail {

// What a byte from 0x80 up says as the first of a sequence: its length
// (0: it begins none), the range of the second byte, the bits of the first
// that belong to the code point, and how far the bits of a four-byte
// sequence lie to the left of those of one of this length.
struct Lead {
    std::uint8_t length;
    std::uint8_t low;
    std::uint8_t high;
    std::uint8_t bits;
    std::uint8_t shift;
};

constexpr Lead lead(unsigned b) noexcept {
    if (b >= 0xC2 && b <= 0xDF) {
        return {2, 0x80, 0xBF, 0x1F, 12};
    }
    if (b >= 0xE0 && b <= 0xEF) {
        return {3, b == 0xE0 ? std::uint8_t{0xA0} : std::uint8_t{0x80},
                b == 0xED ? std::uint8_t{0x9F} : std::uint8_t{0xBF}, 0x0F, 6};
    }
    if (b >= 0xF0 && b <= 0xF4) {
        return {4, b == 0xF0 ? std::uint8_t{0x90} : std::uint8_t{0x80},
                b == 0xF4 ? std::uint8_t{0x8F} : std::uint8_t{0xBF}, 0x07, 0};
    }
    return {0, 0xFF, 0x00, 0, 0};  // no second byte is in range
}

struct Leads {
    Lead of[128];
};

constexpr Leads make_leads() noexcept {
    Leads leads{};
    for (unsigned b = 0x80; b <= 0xFF; ++b) {
        leads.of[b - 0x80] = lead(b);
    }
    return leads;
}

inline constexpr Leads kLeads = make_leads();

// decode for p[0] >= 0x80 with four bytes readable, without a branch: every
// length is decoded at once and the valid one chosen, so that text whose
// lengths vary at random (or bytes that are no UTF-8 at all) costs no
// mispredicted branch.
inline Step decode_multibyte(const unsigned char* p) noexcept {
    const Lead& l = kLeads.of[p[0] - 0x80U];
    const unsigned b1 = p[1];
    const unsigned c2 = p[2] ^ 0x80U;
    const unsigned c3 = p[3] ^ 0x80U;
    const bool valid = (b1 >= l.low) & (b1 <= l.high) & ((c2 < 0x40) | (l.length < 3)) & ((c3 < 0x40) | (l.length < 4));
    const std::uint32_t bits =
        ((p[0] & std::uint32_t{l.bits}) << 18 | (b1 & 0x3FU) << 12 | (c2 & 0x3FU) << 6 | (c3 & 0x3FU)) >> l.shift;
    return {valid ? static_cast<std::int32_t>(bits) : kReplacement, valid ? l.length : std::size_t{1}, false};
}

// decode for p[0] >= 0x80 with four bytes readable. A well-formed two-byte
// sequence, the bulk of Greek, Cyrillic, Armenian, Hebrew or Arabic text,
// takes one branch; everything else goes without one.
inline Step decode_four_readable(const unsigned char* p) noexcept {
    const unsigned b0 = p[0];
    const unsigned c1 = p[1] ^ 0x80U;
    if ((b0 - 0xC2 < 0xDF - 0xC2 + 1) & (c1 < 0x40)) {
        return {static_cast<std::int32_t>((b0 & 0x1FU) << 6 | c1), 2, false};
    }
    return decode_multibyte(p);
}

}  // namespace detail

// The code points of a text, in order: a range for range-based for. Where
// four bytes are left, a sequence that is not ASCII is decoded without a
// branch; the last three bytes go through decode.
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
            if (at_ == end_) {
                return;
            }
            if (*at_ < 0x80) {
                step_ = {*at_, 1, false};
            } else if (end_ - at_ >= 4) [[likely]] {
                step_ = detail::decode_four_readable(at_);
            } else {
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
// written as U+FFFD. The text is allocated once, at its exact size.
std::string encode(std::span<const std::int32_t> code_points);

inline std::string encode(const std::vector<std::int32_t>& code_points) {
    return encode(std::span<const std::int32_t>(code_points));
}

}  // namespace platform::utf8
