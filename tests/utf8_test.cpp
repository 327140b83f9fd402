/*
 * Tests UTF-8 walking, single-step decoding and encoding in three ways: against cases written by
 * hand, against the separately written helper U, and exhaustively. The round trip joins encode and
 * decode over all scalar values, and the last test compares decode with lookup tables built by
 * encoding. Throughout, a byte that begins no well-formed sequence is expected to give U+FFFD and
 * advance by one byte, so decoding resumes at the very next byte.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/utf8.hpp"
#include "text_helpers.hpp"

namespace {

using platform::utf8::CodePoints;
using platform::utf8::decode;
using platform::utf8::encode;

std::vector<std::int32_t> walk(std::string_view s) {
    std::vector<std::int32_t> out;
    for (const std::int32_t cp : CodePoints(s)) {
        out.push_back(cp);
    }
    return out;
}

// Expected once per rejected byte, not once per broken sequence: E2 82 gives two of these, and E2
// 82 41 gives two and then 0x41.
constexpr std::int32_t R = 0xFFFD;

TEST(Utf8Walk, Cases) {
    struct Case {
        std::string bytes;
        std::vector<std::int32_t> code_points;
    };
    // Many rows sit just beyond a limit. C1 BF would be 0x7F and E0 9F BF would be 0x7FF, both in
    // more bytes than needed; ED A0 80 would be the surrogate 0xD800, and F4 90 80 80 would be
    // 0x110000.
    const Case cases[] = {
        {"", {}},
        {std::string("a\0b", 3), {0x61, 0, 0x62}},
        {X("7F C2 80 DF BF E0 A0 80 EF BF BF F0 90 80 80 F4 8F BF BF"),
         {0x7F, 0x80, 0x7FF, 0x800, 0xFFFF, 0x10000, 0x10FFFF}},
        {X("ED 9F BF EE 80 80"), {0xD7FF, 0xE000}},
        {X("80"), {R}},
        {X("BF 41"), {R, 0x41}},
        {X("C0 80"), {R, R}},
        {X("C1 BF"), {R, R}},
        {X("E0 80 80"), {R, R, R}},
        {X("E0 9F BF"), {R, R, R}},
        {X("ED A0 80"), {R, R, R}},
        {X("ED BF BF"), {R, R, R}},
        {X("F0 80 80 80"), {R, R, R, R}},
        {X("F0 8F BF BF"), {R, R, R, R}},
        {X("F4 90 80 80"), {R, R, R, R}},
        {X("F5 80 80 80"), {R, R, R, R}},
        {X("F8 88 80 80 80"), {R, R, R, R, R}},
        {X("FE FF"), {R, R}},
        {X("C3"), {R}},
        {X("E2 82"), {R, R}},
        {X("E2 82 41"), {R, R, 0x41}},
        {X("F0 9F 98"), {R, R, R}},
        {X("F0 9F 98 41"), {R, R, R, 0x41}},
        {X("C3 C3 A9"), {R, 0xE9}},
        {X("E2 E2 82 AC"), {R, 0x20AC}},
        {X("C2 85"), {0x85}},
        {X("85"), {R}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(walk(c.bytes), c.code_points) << Hex(c.bytes);
    }
}

TEST(Utf8Walk, ReadsNothingPastTheEnd) {
    // The bytes after the end would complete each sequence.
    const std::string full = X("C3 A9 E2 82 AC F0 9F 98 80");
    const std::string_view text(full);
    // The views share one buffer, so the missing byte really does lie just behind each end: A9
    // after C3, AC after E2 82, 80 after F0 9F 98. A walk that overran would return 0xE9, 0x20AC
    // or 0x1F600 instead of replacements.
    EXPECT_EQ(walk(text.substr(0, 1)), (std::vector<std::int32_t>{R}));
    EXPECT_EQ(walk(text.substr(2, 2)), (std::vector<std::int32_t>{R, R}));
    EXPECT_EQ(walk(text.substr(5, 3)), (std::vector<std::int32_t>{R, R, R}));
}

TEST(Utf8Decode, TruncatedOnlyForCutShortSequences) {
    const std::string bytes = X("E2 82 AC");
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    // The flag means that further bytes could still complete the sequence, as they can after E2
    // and after E2 82.
    EXPECT_TRUE(decode(p, 1).truncated);
    EXPECT_TRUE(decode(p, 2).truncated);
    EXPECT_FALSE(decode(p, 3).truncated);
    // 41 is no continuation byte, so nothing that follows could repair this start.
    const std::string bad = X("E2 41");
    EXPECT_FALSE(decode(reinterpret_cast<const unsigned char*>(bad.data()), 2).truncated);
    // E0 may begin E0 A0 80, but E0 80 begins nothing; C0 and F5 never begin one.
    const std::string over = X("E0 80");
    EXPECT_TRUE(decode(reinterpret_cast<const unsigned char*>(over.data()), 1).truncated);
    EXPECT_FALSE(decode(reinterpret_cast<const unsigned char*>(over.data()), 2).truncated);
    for (const char* lead : {"C0", "C1", "F5", "FF", "80"}) {
        const std::string b = X(lead);
        EXPECT_FALSE(decode(reinterpret_cast<const unsigned char*>(b.data()), 1).truncated) << lead;
    }
}

TEST(Utf8Encode, Cases) {
    struct Case {
        std::vector<std::int32_t> code_points;
        std::string bytes;
    };
    // The last row holds both ends of the surrogate range and a value on each side of the code
    // space; each becomes EF BF BD, the encoding of U+FFFD.
    const Case cases[] = {
        {{}, ""},
        {{0}, std::string(1, '\0')},
        {{0x7F, 0x80, 0x7FF, 0x800, 0xFFFF, 0x10000, 0x10FFFF},
         X("7F C2 80 DF BF E0 A0 80 EF BF BF F0 90 80 80 F4 8F BF BF")},
        {{0xD800, 0xDFFF, 0x110000, -1}, X("EF BF BD EF BF BD EF BF BD EF BF BD")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Hex(encode(c.code_points)), Hex(c.bytes));
    }
}

TEST(Utf8, EveryScalarValueRoundTrips) {
    for (std::int32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        // encode replaces surrogates with U+FFFD, so they could not come back as themselves.
        if (cp >= 0xD800 && cp <= 0xDFFF) {
            continue;
        }
        const std::string bytes = encode({cp});
        // Comparing with U first matters: encode and decode could share a mistake and still
        // round-trip.
        ASSERT_EQ(bytes, U(static_cast<std::uint32_t>(cp))) << cp;
        const auto step = decode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        ASSERT_EQ(step.code_point, cp);
        ASSERT_EQ(step.length, bytes.size());
    }
}

// Every string of three bytes: the first step of the walk is the one
// well-formed sequence that the string begins with (found by encoding every
// code point below U+10000), or U+FFFD and one byte when there is none.
TEST(Utf8Walk, EveryThreeByteStringAgreesWithEncoding) {
    // Indexed by the bytes of a sequence, with -1 where they form none: 0xE9 is stored at
    // two[0xC3A9] and 0x20AC at three[0xE282AC].
    std::vector<std::int32_t> two(1U << 16, -1);
    std::vector<std::int32_t> three(1U << 24, -1);
    for (std::uint32_t cp = 0x80; cp < 0x10000; ++cp) {
        const std::string b = U(cp);
        const auto byte = [&b](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(b[i])); };
        // U would encode a surrogate mechanically, 0xD800 as ED A0 80, and the table would then
        // call that well-formed.
        if (cp >= 0xD800 && cp <= 0xDFFF) {
            continue;
        }
        if (b.size() == 2) {
            two[byte(0) << 8 | byte(1)] = static_cast<std::int32_t>(cp);
        } else {
            three[byte(0) << 16 | byte(1) << 8 | byte(2)] = static_cast<std::int32_t>(cp);
        }
    }
    std::string s(3, '\0');
    for (std::uint32_t v = 0; v < (1U << 24); ++v) {
        s[0] = static_cast<char>(v >> 16);
        s[1] = static_cast<char>(v >> 8);
        s[2] = static_cast<char>(v);
        // The answer when no table matches. Leads F0 to F4 also end here, because three bytes
        // cannot hold their four-byte sequences.
        std::int32_t cp = R;
        std::size_t length = 1;
        // The first byte alone settles ASCII, and the first two settle a two-byte sequence
        // whatever the third is: C3 A9 41 expects 0xE9 with length 2.
        if (v >> 16 < 0x80) {
            cp = static_cast<std::int32_t>(v >> 16);
        } else if (two[v >> 8] >= 0) {
            cp = two[v >> 8];
            length = 2;
        } else if (three[v] >= 0) {
            cp = three[v];
            length = 3;
        }
        const auto step = decode(reinterpret_cast<const unsigned char*>(s.data()), 3);
        ASSERT_EQ(step.code_point, cp) << Hex(s);
        ASSERT_EQ(step.length, length) << Hex(s);
    }
}

}  // namespace
