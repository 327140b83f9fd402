/*
 * Four ways to turn a UTF-8 view into a new string, for timing against each other. The two loops
 * decode one code point, map it, write it, and let the mapped result decide whether the next one
 * is raised. They write straight into a buffer sized for the worst case and then cut to the bytes
 * used. The title-casing hands the whole text to ICU and grows its buffer if ICU asks for more.
 */
#include "library_loops.hpp"

#include <unicode/ucasemap.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>
#include <utf8proc.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace bench {

namespace {

// Every input byte gives at most three output bytes (U+FFFD for one byte,
// or a two-byte letter whose mapping takes three).
std::size_t output_capacity(std::string_view s) { return 3 * s.size(); }

[[noreturn]] void fail(const char* what, UErrorCode error) {
    std::fprintf(stderr, "%s: %s\n", what, u_errorName(error));
    std::abort();
}

}  // namespace

std::string icu_loop(std::string_view s) {
    std::string out;
    // The writes below check no bounds, so output_capacity alone keeps them inside the buffer. The
    // returned count becomes the string's size.
    out.resize_and_overwrite(output_capacity(s), [s](char* data, std::size_t) {
        const auto* in = reinterpret_cast<const std::uint8_t*>(s.data());
        auto* dst = reinterpret_cast<std::uint8_t*>(data);
        const auto length = static_cast<std::int32_t>(s.size());
        std::int32_t i = 0;
        std::int32_t j = 0;
        bool upper = true;
        while (i < length) {
            UChar32 c;
            // Moves i past what it read. A truncated sequence gives one U+FFFD as a whole: E2 82
            // 41 becomes U+FFFD and a letter, while utf8proc_loop gives two U+FFFD first.
            U8_NEXT_OR_FFFD(in, i, length, c);
            c = upper ? u_toupper(c) : u_tolower(c);
            U8_APPEND_UNSAFE(dst, j, c);
            upper = u_isUWhiteSpace(c) || u_hasBinaryProperty(c, UCHAR_HYPHEN);
        }
        return static_cast<std::size_t>(j);
    });
    return out;
}

namespace {

bool utf8proc_starts_word(utf8proc_int32_t c) {
    switch (utf8proc_category(c)) {
        case UTF8PROC_CATEGORY_ZS:
        case UTF8PROC_CATEGORY_ZL:
        case UTF8PROC_CATEGORY_ZP:
            return true;
        default:
            break;
    }
    // The controls 09..0D and 85 have category Cc, so the category test above misses them.
    switch (c) {
        case 0x09:
        case 0x0A:
        case 0x0B:
        case 0x0C:
        case 0x0D:
        case 0x85:
        case 0x2D:
        case 0xAD:
        case 0x58A:
        case 0x1806:
        case 0x2010:
        case 0x2011:
        case 0x2E17:
        case 0x30FB:
        case 0xFE63:
        case 0xFF0D:
        case 0xFF65:
            return true;
        default:
            return false;
    }
}

}  // namespace

std::string utf8proc_loop(std::string_view s) {
    std::string out;
    out.resize_and_overwrite(output_capacity(s), [s](char* data, std::size_t) {
        const auto* in = reinterpret_cast<const utf8proc_uint8_t*>(s.data());
        auto* dst = reinterpret_cast<utf8proc_uint8_t*>(data);
        const auto length = static_cast<utf8proc_ssize_t>(s.size());
        utf8proc_ssize_t i = 0;
        bool upper = true;
        while (i < length) {
            utf8proc_int32_t c;
            const utf8proc_ssize_t n = utf8proc_iterate(in + i, length - i, &c);
            // A negative n is an error code, not a length; stepping one byte keeps the loop
            // moving.
            if (n < 0) {
                c = 0xFFFD;
                i += 1;
            } else {
                i += n;
            }
            c = upper ? utf8proc_toupper(c) : utf8proc_tolower(c);
            dst += utf8proc_encode_char(c, dst);
            upper = utf8proc_starts_word(c);
        }
        return static_cast<std::size_t>(dst - reinterpret_cast<utf8proc_uint8_t*>(data));
    });
    return out;
}

std::string icu_title(std::string_view s) {
    // Opened on the first call and reused by later ones.
    static UCaseMap* const map = [] {
        UErrorCode error = U_ZERO_ERROR;
        UCaseMap* m = ucasemap_open("", 0, &error);
        if (U_FAILURE(error)) {
            fail("ucasemap_open", error);
        }
        return m;
    }();
    std::string out;
    std::size_t capacity = output_capacity(s) + 16;
    for (;;) {
        // Must be reset on each pass: ICU functions do nothing when handed a failure code.
        UErrorCode error = U_ZERO_ERROR;
        std::int32_t needed = 0;
        out.resize_and_overwrite(capacity, [&](char* data, std::size_t n) {
            needed = ucasemap_utf8ToTitle(map, data, static_cast<std::int32_t>(n), s.data(),
                                          static_cast<std::int32_t>(s.size()), &error);
            // On overflow `needed` exceeds n, and resize_and_overwrite forbids returning more than
            // n.
            return error == U_BUFFER_OVERFLOW_ERROR ? 0 : static_cast<std::size_t>(needed);
        });
        // Tested before U_FAILURE, which also counts overflow as a failure.
        if (error == U_BUFFER_OVERFLOW_ERROR) {
            capacity = static_cast<std::size_t>(needed);
            continue;
        }
        if (U_FAILURE(error)) {
            fail("ucasemap_utf8ToTitle", error);
        }
        return out;
    }
}

// Nothing is decoded, so ill-formed bytes stay as they are.
std::string copy(std::string_view s) { return std::string(s); }

}  // namespace bench
