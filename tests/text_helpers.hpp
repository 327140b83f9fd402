// Test helpers that spell texts by what they mean: U(cp) is the UTF-8 of one
// code point, X("E2 82") raw bytes from hex, Hex(text) the bytes as hex for
// messages, plain_decode one step of a plain walk. Written apart from the platform layer, so they cannot share its
// faults.
#pragma once

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

inline std::string U(std::uint32_t cp) {
    std::string out;
    const auto put = [&out](std::uint32_t b) { out.push_back(static_cast<char>(b)); };
    if (cp < 0x80) {
        put(cp);
    } else if (cp < 0x800) {
        put(0xC0 | cp >> 6);
        put(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        put(0xE0 | cp >> 12);
        put(0x80 | (cp >> 6 & 0x3F));
        put(0x80 | (cp & 0x3F));
    } else {
        put(0xF0 | cp >> 18);
        put(0x80 | (cp >> 12 & 0x3F));
        put(0x80 | (cp >> 6 & 0x3F));
        put(0x80 | (cp & 0x3F));
    }
    return out;
}

// One step of a plain walk, a byte at a time: the well-formed sequence at
// s[at] (s.size() > at) and its length, or U+FFFD and length 1 for a byte
// that begins none.
struct PlainStep {
    std::int32_t code_point;
    std::size_t length;
};

inline PlainStep plain_decode(std::string_view s, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(s[at + i])); };
    const unsigned b0 = byte(0);
    if (b0 < 0x80) {
        return {static_cast<std::int32_t>(b0), 1};
    }
    std::size_t length = 0;
    unsigned low = 0x80;
    unsigned high = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        low = b0 == 0xE0 ? 0xA0 : 0x80;
        high = b0 == 0xED ? 0x9F : 0xBF;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        low = b0 == 0xF0 ? 0x90 : 0x80;
        high = b0 == 0xF4 ? 0x8F : 0xBF;
    } else {
        return {0xFFFD, 1};
    }
    if (s.size() - at < length) {
        return {0xFFFD, 1};
    }
    std::uint32_t cp = b0 & (0x7FU >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned b = byte(i);
        if (b < (i == 1 ? low : 0x80) || b > (i == 1 ? high : 0xBF)) {
            return {0xFFFD, 1};
        }
        cp = cp << 6 | (b & 0x3F);
    }
    return {static_cast<std::int32_t>(cp), length};
}

inline std::string X(std::string_view hex) {
    std::string out;
    std::istringstream in{std::string(hex)};
    unsigned byte = 0;
    while (in >> std::hex >> byte) {
        out.push_back(static_cast<char>(byte));
    }
    return out;
}

inline std::string Hex(std::string_view text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (!out.empty()) {
            out.push_back(' ');
        }
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}
