// The generated tables against the Unicode data exported from the package on
// its own (one line per code point that maps or has a property).
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/unicode.hpp"

namespace {

namespace unicode = platform::unicode;

// What one code point should give. Both mappings are whole code points, not differences, and load
// uses the code point itself as the index.
struct Expected {
    std::int32_t upper;
    std::int32_t lower;
    bool white_space;
    bool hyphen;
};

// Starts with every code point mapping to itself and having no property, then overwrites the
// entries the file lists, so a code point without a line is still checked.
std::vector<Expected> load() {
    std::vector<Expected> all(0x110000);
    for (std::int32_t cp = 0; cp < 0x110000; ++cp) {
        all[static_cast<std::size_t>(cp)] = {cp, cp, false, false};
    }
    std::ifstream in(UNICODE_DATA_FILE);
    EXPECT_TRUE(in) << "cannot read " << UNICODE_DATA_FILE;
    std::string line;
    std::size_t lines = 0;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::int32_t cp = 0;
        std::int32_t upper = 0;
        std::int32_t lower = 0;
        std::string flags;
        // Three hexadecimal numbers, then a word of flags that may not be empty: extraction fails
        // if any of the four is missing. A line starting 61 41 61 says that U+0061 has upper case
        // U+0041 and is its own lower case.
        fields >> std::hex >> cp >> upper >> lower >> flags;
        EXPECT_TRUE(fields && cp >= 0 && cp < 0x110000) << line;
        all[static_cast<std::size_t>(cp)] = {upper, lower, flags.find('W') != std::string::npos,
                                             flags.find('H') != std::string::npos};
        ++lines;
    }
    // A file that is empty or cut short would leave mostly identity entries; this floor reports
    // that directly.
    EXPECT_GT(lines, 2000U);
    return all;
}

TEST(UnicodeTables, EveryCodePointAgreesWithTheData) {
    const std::vector<Expected> expected = load();
    std::size_t mismatches = 0;
    std::size_t upper_changes = 0;
    std::size_t lower_changes = 0;
    std::size_t white_space = 0;
    std::size_t hyphens = 0;
    for (std::int32_t cp = 0; cp < 0x110000; ++cp) {
        const Expected& e = expected[static_cast<std::size_t>(cp)];
        const bool same = unicode::to_upper(cp) == e.upper && unicode::to_lower(cp) == e.lower &&
                          unicode::is_white_space(cp) == e.white_space && unicode::is_hyphen(cp) == e.hyphen;
        // The count goes up on every mismatch, but only the first ten are printed.
        if (!same && ++mismatches <= 10) {
            ADD_FAILURE() << std::hex << "U+" << cp << ": upper " << unicode::to_upper(cp) << " lower "
                          << unicode::to_lower(cp);
        }
        // These totals come from the tables under test, not from the file, so they also catch an
        // entry absent from both.
        upper_changes += unicode::to_upper(cp) != cp;
        lower_changes += unicode::to_lower(cp) != cp;
        white_space += unicode::is_white_space(cp);
        hyphens += unicode::is_hyphen(cp);
    }
    EXPECT_EQ(mismatches, 0U);
    EXPECT_EQ(upper_changes, 1241U);
    EXPECT_EQ(lower_changes, 1233U);
    EXPECT_EQ(white_space, 25U);
    EXPECT_EQ(hyphens, 11U);
}

TEST(UnicodeTables, ValuesOutsideTheCodeSpaceHaveNothing) {
    // 0x110061 shares its low 16 bits with the letter a (0x61), so a lookup that dropped the high
    // bits would wrongly map it.
    for (const std::int32_t v : {-1, -0x61, 0x110000, 0x110061, INT32_MAX, INT32_MIN}) {
        EXPECT_EQ(unicode::to_upper(v), v);
        EXPECT_EQ(unicode::to_lower(v), v);
        EXPECT_FALSE(unicode::is_white_space(v));
        EXPECT_FALSE(unicode::is_hyphen(v));
    }
}

}  // namespace
