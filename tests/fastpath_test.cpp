// The fast paths of the platform layer (the walk's branch-free decoding of
// long sequences, the direct table below U+10000, the block-wise encoding and
// the growth of the code-point list) must not change a single result. They
// are checked against a deliberately plain reference: one byte and one code
// point at a time, straight from the generated two-stage tables.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/code_point_list.hpp"
#include "platform/unicode.hpp"
#include "platform/utf8.hpp"
#include "program.hpp"
#include "text_helpers.hpp"

namespace {

namespace tables = platform::unicode::tables;

namespace reference {

constexpr std::int32_t kReplacement = 0xFFFD;

using Step = PlainStep;

Step decode(std::string_view s, std::size_t at) { return plain_decode(s, at); }

std::vector<std::int32_t> walk(std::string_view s) {
    std::vector<std::int32_t> out;
    for (std::size_t at = 0; at < s.size();) {
        const Step step = decode(s, at);
        out.push_back(step.code_point);
        at += step.length;
    }
    return out;
}

// The record through the two stages, for every value; nothing outside the
// code space.
bool has_record(std::int32_t cp) { return cp >= 0 && cp <= 0x10FFFF; }

unsigned record(std::int32_t cp) {
    const auto u = static_cast<std::uint32_t>(cp);
    return tables::stage2[tables::stage1[u >> tables::kBlockShift] << tables::kBlockShift |
                          (u & ((1U << tables::kBlockShift) - 1))];
}

std::int32_t to_upper(std::int32_t cp) { return has_record(cp) ? cp + tables::upper_delta[record(cp)] : cp; }
std::int32_t to_lower(std::int32_t cp) { return has_record(cp) ? cp + tables::lower_delta[record(cp)] : cp; }
bool is_white_space(std::int32_t cp) { return has_record(cp) && record(cp) < tables::kWhiteSpaceEnd; }
bool is_hyphen(std::int32_t cp) {
    return has_record(cp) && record(cp) >= tables::kWhiteSpaceEnd && record(cp) < tables::kHyphenEnd;
}

std::string encode(const std::vector<std::int32_t>& code_points) {
    std::string out;
    for (const std::int32_t cp : code_points) {
        const bool scalar = cp >= 0 && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
        out += U(static_cast<std::uint32_t>(scalar ? cp : kReplacement));
    }
    return out;
}

std::string capitalise(std::string_view s) {
    bool upper = true;
    std::vector<std::int32_t> chars;
    for (std::int32_t cp : walk(s)) {
        cp = upper ? to_upper(cp) : to_lower(cp);
        chars.push_back(cp);
        upper = is_white_space(cp) || is_hyphen(cp);
    }
    return encode(chars);
}

}  // namespace reference

// encode's result as hex, with its terminating null: block-wise encoding
// writes past the end of a block, never past the end of the text.
std::string encoded(const std::vector<std::int32_t>& code_points) {
    const std::string out = platform::utf8::encode(code_points);
    return Hex(out) + (out.c_str()[out.size()] == '\0' ? "" : " and no null after it");
}

std::vector<std::int32_t> walk(std::string_view s) {
    std::vector<std::int32_t> out;
    for (const std::int32_t cp : platform::utf8::CodePoints(s)) {
        out.push_back(cp);
    }
    return out;
}

// Bytes where decoding changes its mind: ASCII, continuations at their
// edges, every kind of lead byte and the bytes that lead nothing.
const unsigned char kEdgeBytes[] = {0x00, 0x20, 0x2D, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0,
                                    0xBF, 0xC0, 0xC1, 0xC2, 0xD0, 0xD1, 0xDF, 0xE0, 0xE1, 0xEC,
                                    0xED, 0xEE, 0xEF, 0xF0, 0xF1, 0xF3, 0xF4, 0xF5, 0xFF};

// Code points at the edges of every table and every encoded length, and
// values that are no scalar value.
const std::int32_t kEdgeValues[] = {
    0x00,    0x20,    0x41,    0x61,    0x7F,     0x80,     0xDF,   0xFF,      0x17F,     0x3A3,  0x3C2,
    0x410,   0x430,   0x44F,   0x450,   0x4C0,    0x4CF,    0x7FF,  0x800,     0x1E9E,    0x2028, 0x2C6F,
    0x4E2D,  0xAB70,  0xD7FF,  0xD800,  0xDFFF,   0xE000,   0xFB00, 0xFF21,    0xFF41,    0xFFFD, 0xFFFF,
    0x10000, 0x10400, 0x10428, 0x1F600, 0x10FFFF, 0x110000, -1,     INT32_MIN, INT32_MAX,
};

TEST(FastLookups, AgreeWithTheTwoStageTablesForEveryValue) {
    std::vector<std::int32_t> values;
    for (std::int32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        values.push_back(cp);
    }
    for (const std::int32_t v : {-1, -0x80, 0x110000, 0x110080, 0x7FFFFFFF, INT32_MIN}) {
        values.push_back(v);
    }
    std::size_t mismatches = 0;
    for (const std::int32_t v : values) {
        const bool same = platform::unicode::to_upper(v) == reference::to_upper(v) &&
                          platform::unicode::to_lower(v) == reference::to_lower(v) &&
                          platform::unicode::is_white_space(v) == reference::is_white_space(v) &&
                          platform::unicode::is_hyphen(v) == reference::is_hyphen(v);
        if (!same && ++mismatches <= 10) {
            ADD_FAILURE() << std::hex << "value " << v;
        }
    }
    EXPECT_EQ(mismatches, 0U);
}

// The walk decodes a sequence without a branch where four bytes are left,
// and with the careful decoder in the last three: every pair of first bytes,
// with edge bytes after them, both far from the end and right at it.
TEST(FastWalk, AgreesOnEveryStartOfASequence) {
    std::string text;
    for (unsigned b0 = 0; b0 < 256; ++b0) {
        for (unsigned b1 = 0; b1 < 256; ++b1) {
            for (const unsigned b2 : {0x41U, 0x80U, 0xBFU, 0xC2U}) {
                for (const unsigned b3 : {0x2DU, 0x80U, 0xBFU, 0xF0U}) {
                    text = {static_cast<char>(b0),
                            static_cast<char>(b1),
                            static_cast<char>(b2),
                            static_cast<char>(b3),
                            'x',
                            'y',
                            'z'};
                    for (const std::size_t n : {std::size_t{3}, std::size_t{4}, text.size()}) {
                        const std::string_view s(text.data(), n);
                        ASSERT_EQ(walk(s), reference::walk(s)) << Hex(s);
                    }
                }
            }
        }
    }
}

TEST(FastWalk, AgreesOnEveryShortTailOfEdgeBytes) {
    std::string s;
    for (const unsigned char a : kEdgeBytes) {
        for (const unsigned char b : kEdgeBytes) {
            for (const unsigned char c : kEdgeBytes) {
                for (const unsigned char d : kEdgeBytes) {
                    s = {'a', static_cast<char>(a), static_cast<char>(b), static_cast<char>(c), static_cast<char>(d)};
                    ASSERT_EQ(walk(s), reference::walk(s)) << Hex(s);
                }
            }
        }
    }
}

// Blocks of 16 code points are encoded by the kind of their widest one; the
// last two go through a buffer. One edge value at every position of texts of
// every length up to three blocks and a half, among code points of each
// length, covers each kind, each change of kind and each way to end.
TEST(FastEncode, AgreesForAnEdgeValueAtEveryPositionOfEveryLength) {
    const std::int32_t backgrounds[] = {'a', 0x439, 0x4E2D, 0x1F600};
    std::vector<std::int32_t> cps;
    for (const std::int32_t background : backgrounds) {
        for (std::size_t n = 0; n <= 56; ++n) {
            for (std::size_t at = 0; at < (n == 0 ? 1 : n); ++at) {
                for (const std::int32_t value : kEdgeValues) {
                    cps.assign(n, background);
                    if (n > 0) {
                        cps[at] = value;
                    }
                    ASSERT_EQ(encoded(cps), Hex(reference::encode(cps)))
                        << "length " << n << ", value " << value << " at " << at << " among " << background;
                }
            }
        }
    }
}

TEST(FastEncode, AgreesOnRandomMixesOfLengths) {
    std::mt19937 rng(4242);
    std::uniform_int_distribution<std::size_t> length(0, 200);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kEdgeValues) - 1);
    std::uniform_int_distribution<int> percent(0, 99);
    std::vector<std::int32_t> cps;
    for (int round = 0; round < 20000; ++round) {
        cps.resize(length(rng));
        for (std::int32_t& cp : cps) {
            // Mostly scalar values of every length; sometimes none at all.
            cp = percent(rng) < 90 ? std::uniform_int_distribution<std::int32_t>(0, 0x10FFFF)(rng) >>
                                         std::uniform_int_distribution<int>(0, 14)(rng)
                                   : kEdgeValues[pick(rng)];
        }
        ASSERT_EQ(encoded(cps), Hex(reference::encode(cps))) << "round " << round;
    }
}

// Texts from an alphabet, of the given length.
std::string random_text(std::mt19937& rng, std::size_t size, const std::vector<std::string>& alphabet) {
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::string s;
    while (s.size() < size) {
        s += alphabet[pick(rng)];
    }
    s.resize(size);
    return s;
}

std::vector<std::string> bytes_of(std::initializer_list<unsigned> bytes) {
    std::vector<std::string> out;
    for (const unsigned b : bytes) {
        out.emplace_back(1, static_cast<char>(b));
    }
    return out;
}

const std::vector<std::string>& alphabets(std::size_t i) {
    static const std::vector<std::string> all[] = {
        // ASCII letters of both cases, and everything that starts a word.
        {"a", "Z", "q", "M", " ", "-", "\t", "\n", "'", "3"},
        // Cyrillic of both cases with spaces, hyphens and the letters whose
        // mappings are far apart.
        {U(0x430), U(0x44F), U(0x410), U(0x42F), U(0x451), U(0x401), U(0x4C0), U(0x4CF), " ", "-", U(0x2010)},
        // Every length of sequence, and the white space beyond ASCII.
        {"a", U(0xDF), U(0x3C2), U(0x1C5), U(0x13A0), U(0xAB70), U(0x4E2D), U(0x1F600), U(0x10428), U(0xA0), U(0x3000),
         U(0x2028), " "},
        // Bytes alone: mostly no UTF-8 at all.
        bytes_of({0x00, 0x20, 0x41, 0x61, 0x80, 0xBF, 0xC2, 0xD0, 0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF}),
    };
    return all[i];
}

TEST(FastCapitalise, AgreesWithTheReferenceOnRandomTexts) {
    std::mt19937 rng(20261228);
    std::uniform_int_distribution<std::size_t> size(0, 300);
    for (std::size_t a = 0; a < 4; ++a) {
        for (int round = 0; round < 3000; ++round) {
            const std::string s = random_text(rng, size(rng), alphabets(a));
            ASSERT_EQ(Hex(НачатьСПрописной(s)), Hex(reference::capitalise(s))) << Hex(s);
        }
    }
}

// Large enough for the list to leave the heap for storage of its own and to
// grow there, and for the result to span huge pages.
TEST(FastCapitalise, AgreesWithTheReferenceOnLargeTexts) {
    std::mt19937 rng(7);
    for (std::size_t a = 0; a < 4; ++a) {
        const std::string s = random_text(rng, (3U << 20) + a, alphabets(a));
        const std::string got = НачатьСПрописной(s);
        const std::string want = reference::capitalise(s);
        ASSERT_EQ(got.size(), want.size()) << "alphabet " << a;
        EXPECT_TRUE(got == want) << "alphabet " << a;
    }
}

TEST(CodePointList, KeepsEveryElementAsItGrows) {
    platform::CodePointList list;
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.capacity(), 0U);
    constexpr std::int32_t kCount = 3'000'000;
    for (std::int32_t i = 0; i < kCount; ++i) {
        list.push_back(i * 7 - 1000);
        ASSERT_LE(list.size(), list.capacity());
    }
    ASSERT_EQ(list.size(), static_cast<std::size_t>(kCount));
    std::size_t wrong = 0;
    for (std::int32_t i = 0; i < kCount; ++i) {
        wrong += list.data()[i] != i * 7 - 1000 ? 1U : 0U;
    }
    EXPECT_EQ(wrong, 0U);
    EXPECT_EQ(list.end() - list.begin(), kCount);
}

}  // namespace
