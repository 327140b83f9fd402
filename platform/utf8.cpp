#include "utf8.hpp"

namespace platform::utf8 {

namespace {

bool is_scalar_value(std::int32_t cp) noexcept { return cp >= 0 && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF); }

std::size_t encoded_length(std::int32_t cp) noexcept {
    if (!is_scalar_value(cp)) {
        return 3;
    }
    return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
}

}  // namespace

std::string encode(const std::vector<std::int32_t>& code_points) {
    std::size_t size = 0;
    for (const std::int32_t cp : code_points) {
        size += encoded_length(cp);
    }
    std::string out(size, '\0');
    char* p = out.data();
    const auto put = [&p](std::uint32_t byte) { *p++ = static_cast<char>(byte); };
    for (const std::int32_t value : code_points) {
        const auto cp = static_cast<std::uint32_t>(is_scalar_value(value) ? value : kReplacement);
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
    }
    return out;
}

}  // namespace platform::utf8
