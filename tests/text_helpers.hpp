// Test helpers that spell texts by what they mean: U(cp) is the UTF-8 of one
// code point, X("E2 82") raw bytes from hex, Hex(text) the bytes as hex for
// messages. Written apart from the platform layer, so they cannot share its
// faults.
#pragma once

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
