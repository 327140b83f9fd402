/*
 * Checks how НачатьСПрописной capitalises the starts of words, lowers the other letters and
 * replaces bytes that are not well-formed UTF-8. A table of input and output pairs fixes exact
 * results, and a loop over random byte strings checks properties that have to hold whatever the
 * input, with count_code_points as the judge. The last test goes through Part, whose method
 * changes Name in place and has to leave Id alone. The cases share only constant data, so they can
 * run in any order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "program.hpp"
#include "text_helpers.hpp"

namespace {

// Both texts are std::string, not const char*, because some rows contain a zero byte and need
// their length given explicitly.
struct Case {
    const char* what;
    std::string in;
    std::string out;
};

// Has to stand before kCases: both are initialised at run time in order of definition, and the
// rows copy this string.
const std::string FFFD = U(0xFFFD);

// Each row catches a different way to get word starts or mappings wrong.
const Case kCases[] = {
    {"empty text", "", ""},
    {"two words", "hello world", "Hello World"},
    {"capitals inside a word become small", "HELLO wORLD", "Hello World"},
    {"Cyrillic with a hyphen", "СЕВЕРО-ЗАПАД", "Северо-Запад"},
    {"the built-in name", "тюленева инга мстиславовна", "Тюленева Инга Мстиславовна"},
    {"ё and Ѐ..Џ", "ёж " + U(0x045F) + U(0x0400), "Ёж " + U(0x040F) + U(0x0450)},
    {"palochka inside a word", "a" + U(0x04C0), "A" + U(0x04CF)},
    {"leading, repeated and trailing spaces", "  two  spaces ", "  Two  Spaces "},
    {"every kind of white space starts a word",
     "one\ttwo\nthree\r\nfour" + U(0xA0) + "five" + U(0x2028) + "six" + U(0x3000) + "seven" + U(0x85) + "eight" +
         U(0x1680) + "nine" + U(0x2007) + "ten" + U(0x202F) + "x" + U(0x205F) + "y\v\fz",
     "One\tTwo\nThree\r\nFour" + U(0xA0) + "Five" + U(0x2028) + "Six" + U(0x3000) + "Seven" + U(0x85) + "Eight" +
         U(0x1680) + "Nine" + U(0x2007) + "Ten" + U(0x202F) + "X" + U(0x205F) + "Y\v\fZ"},
    {"look-alikes of space are no white space",
     "a" + U(0x200B) + "b " + "a" + U(0x2060) + "b " + "a" + U(0x180E) + "b " + "a" + U(0xFEFF) + "b " +
         "a\x1C"
         "b a\x1F"
         "b",
     "A" + U(0x200B) + "b " + "A" + U(0x2060) + "b " + "A" + U(0x180E) + "b " + "A" + U(0xFEFF) + "b " +
         "A\x1C"
         "b A\x1F"
         "b"},
    {"a byte-order mark takes the capital", U(0xFEFF) + "abc", U(0xFEFF) + "abc"},
    {"lone 0x85 is no NEXT LINE", "a" + X("85") + "b", "A" + FFFD + "b"},
    {"lone 0xA0 is no no-break space", "a" + X("A0") + "b", "A" + FFFD + "b"},
    {"hyphens start a word",
     "well-known a" + U(0x2010) + "b a" + U(0x2011) + "b a" + U(0xAD) + "b a" + U(0x30FB) + "b a" + U(0x058A) + "b a" +
         U(0x1806) + "b a" + U(0x2E17) + "b a" + U(0xFE63) + "b a" + U(0xFF65) + "b",
     "Well-Known A" + U(0x2010) + "B A" + U(0x2011) + "B A" + U(0xAD) + "B A" + U(0x30FB) + "B A" + U(0x058A) + "B A" +
         U(0x1806) + "B A" + U(0x2E17) + "B A" + U(0xFE63) + "B A" + U(0xFF65) + "B"},
    {"hyphen at the end, and alone between spaces", "a- - ", "A- - "},
    {"dashes are no hyphens",
     "северо" + U(0x2013) + "запад a" + U(0x2012) + "b a" + U(0x2014) + "b a" + U(0x2015) + "b a" + U(0x2212) + "b",
     "Северо" + U(0x2013) + "запад A" + U(0x2012) + "b A" + U(0x2014) + "b A" + U(0x2015) + "b A" + U(0x2212) + "b"},
    {"the space after a dash starts a word", "север " + U(0x2014) + " запад", "Север " + U(0x2014) + " Запад"},
    {"an apostrophe starts no word", "it's 'twas", "It's 'twas"},
    {"a word begun by a non-letter gets no capital", "3rd place «новый» дом", "3rd Place «новый» Дом"},
    {"nothing is expanded", U(0xDF) + "x straße " + U(0x0149) + "n " + U(0xFB00) + "x " + U(0x1F80),
     U(0xDF) + "x Straße " + U(0x0149) + "n " + U(0xFB00) + "x " + U(0x1F88)},
    {"title-case letters map to the capital, never title case",
     U(0x01C5) + " " + U(0x01C6) + " a" + U(0x01C4) + " a" + U(0x01C5),
     U(0x01C4) + " " + U(0x01C4) + " A" + U(0x01C6) + " A" + U(0x01C6)},
    {"no final-sigma rule", U(0x039F) + U(0x0394) + U(0x039F) + U(0x03A3),
     U(0x039F) + U(0x03B4) + U(0x03BF) + U(0x03C3)},
    {"final sigma kept inside, capital at the start", "a" + U(0x03C2) + " " + U(0x03C2),
     "A" + U(0x03C2) + " " + U(0x03A3)},
    {"no Turkish rules", "i a" + U(0x0130) + " " + U(0x0131), "I A" + U(0x69) + " I"},
    {"one-way upper mappings", U(0x0345) + " " + U(0x1FBE) + " " + U(0x017F) + " a" + U(0x017F),
     U(0x0399) + " " + U(0x0399) + " S A" + U(0x017F)},
    {"signs with only a lower mapping",
     U(0x212A) + " " + U(0x2126) + " " + U(0x212B) + " a" + U(0x212A) + U(0x2126) + U(0x212B),
     U(0x212A) + " " + U(0x2126) + " " + U(0x212B) + " A" + U(0x6B) + U(0x03C9) + U(0xE5)},
    {"Cherokee of Unicode 8.0.0", U(0xAB70) + " a" + U(0x13A0), U(0x13A0) + " A" + U(0xAB70)},
    {"Georgian has no capitals yet", U(0x10D0), U(0x10D0)},
    {"length in bytes may change", U(0x0131) + " a" + U(0x023A), "I A" + U(0x2C65)},
    {"fullwidth letters and hyphen", U(0xFF41) + U(0xFF0D) + U(0xFF41), U(0xFF21) + U(0xFF0D) + U(0xFF21)},
    {"lone 0xFF", X("FF"), FFFD},
    {"sequence cut by the end", "ab" + X("C3"), "Ab" + FFFD},
    {"two bytes of a three-byte sequence", X("E2 82") + "x", FFFD + FFFD + "x"},
    {"three bytes of a four-byte sequence at the end", X("F0 9F 98"), FFFD + FFFD + FFFD},
    {"encoded surrogate", X("ED A0 80"), FFFD + FFFD + FFFD},
    {"over-long forms", X("C0 80 E0 80 80"), FFFD + FFFD + FFFD + FFFD + FFFD},
    {"above U+10FFFF", X("F4 90 80 80"), FFFD + FFFD + FFFD + FFFD},
    {"neighbours of the surrogates are well-formed", X("ED 9F BF EE 80 80"), X("ED 9F BF EE 80 80")},
    {"U+10FFFF and the last of each length", X("F4 8F BF BF DF BF EF BF BF 7F"), X("F4 8F BF BF DF BF EF BF BF 7F")},
    {"U+FFFD takes the capital", X("E2") + "A", FFFD + "a"},
    {"U+FFFD then space", X("FF") + " a", FFFD + " A"},
    {"space then U+FFFD", " " + X("FF") + "a", " " + FFFD + "a"},
    {"stray continuation after a letter", X("C3 A9 80") + "x", U(0xC9) + FFFD + "x"},
    {"digits around a bad byte", "123" + X("FF") + "456", "123" + FFFD + "456"},
    {"zero byte is a code point", std::string("a\0b", 3), std::string("A\0b", 3)},
    {"zero byte takes the capital", std::string("\0a", 2), std::string("\0a", 2)},
};

// Uses EXPECT, not ASSERT, so one wrong row does not hide the rows after it.
TEST(НачатьСПрописной, Cases) {
    for (const Case& c : kCases) {
        const std::string got = НачатьСПрописной(c.in);
        // In the row E2 82 "x", for example, the two bytes begin a three-byte sequence that "x"
        // does not continue. Each becomes its own U+FFFD, the first of them takes the word start,
        // and so "x" stays small.
        EXPECT_EQ(Hex(got), Hex(c.out)) << c.what;
    }
}

// Walks input and output in step, two bytes at a time, and demands a difference at the three
// initials and equality everywhere else. This works only because the capital of each of these
// letters is also two bytes long.
TEST(НачатьСПрописной, BuiltInNameChangesOnlyTheInitials) {
    const std::string in = "тюленева инга мстиславовна";
    const std::string out = НачатьСПрописной(in);
    // 24 letters of two bytes and 2 spaces of one make 50. It is an ASSERT because the loop cuts
    // pieces from out at offsets taken from in, and substr throws when the offset lies past the
    // end.
    ASSERT_EQ(out.size(), 50U);
    // Two bytes a letter: code points 1, 10 and 15 start at bytes 0, 17 and 26.
    for (std::size_t i = 0; i < in.size(); i += 2) {
        const bool initial = i == 0 || i == 17 || i == 26;
        // At a space the pair also covers the lead byte of the next initial. That byte is D0 in
        // both и (D0 B8) and И (D0 98), so the pair at byte 16 still compares equal and only the
        // one at 17 differs.
        EXPECT_EQ(in.substr(i, 2) != out.substr(i, 2), initial) << "byte " << i;
        if (in[i] == ' ') {
            // With the loop's step of 2 this moves on by one byte: from the space at 16 to 15,
            // then to 17, where the next word begins.
            --i;  // the spaces take one byte
        }
    }
}

// Random byte strings, biased towards UTF-8 lead and continuation bytes.
std::string random_text(std::mt19937& rng) {
    // Mostly edges of the ranges that decide whether a sequence is well-formed, such as 8F/90 and
    // 9F/A0 for second bytes, and C0, F5 and FF, which begin none. Space, hyphen and the letters A
    // and a make word starts likely as well.
    static const unsigned char alphabet[] = {0x00, 0x20, 0x2D, 0x41, 0x61, 0x7F, 0x80, 0x85, 0x8F,
                                             0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC2, 0xC3, 0xD0, 0xD1,
                                             0xDF, 0xE0, 0xE2, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};
    // Both bounds are included, so empty strings occur too.
    std::uniform_int_distribution<std::size_t> length(0, 40);
    // The upper bound is included, hence the -1. The elements are single bytes, so sizeof is also
    // their number.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof alphabet - 1);
    // Drawn as unsigned because the standard does not allow character types in
    // uniform_int_distribution.
    std::uniform_int_distribution<unsigned> any(0, 255);
    std::string s(length(rng), '\0');
    for (char& c : s) {
        // 200 of the 256 values, about 78 in 100, lead to the alphabet. The others cause a second,
        // fresh draw, so every byte value can still appear.
        c = static_cast<char>(any(rng) < 200 ? alphabet[pick(rng)] : any(rng));
    }
    return s;
}

// Whether `s` is well-formed UTF-8, and how many code points the walk yields
// (one per ill-formed byte), by the tests' own plain decoder.
struct Count {
    bool well_formed;
    std::size_t code_points;
};

// Counts steps, not bytes: "a", FF, "b" gives 3 code points with well_formed false. Empty text
// gives 0 and counts as well-formed.
Count count_code_points(const std::string& s) {
    Count count{true, 0};
    for (std::size_t at = 0; at < s.size(); ++count.code_points) {
        const PlainStep step = plain_decode(s, at);
        // U+FFFD itself takes three bytes: one byte of it is an ill-formed one.
        count.well_formed = count.well_formed && !(step.code_point == 0xFFFD && step.length == 1);
        at += step.length;
    }
    return count;
}

TEST(НачатьСПрописной, PropertiesOverRandomBytes) {
    // The fixed seed gives the same strings on each run with the same standard library, so a
    // failure can be repeated.
    std::mt19937 rng(20261227);
    for (int round = 0; round < 200000; ++round) {
        const std::string s = random_text(rng);
        const std::string copy = s;  // NOLINT(performance-unnecessary-copy-initialization): kept to compare
        const std::string once = НачатьСПрописной(s);
        // cppcheck-suppress knownConditionTrueFalse
        ASSERT_EQ(s, copy) << "argument changed";
        // The input is counted only for its number of code points; it may well be ill-formed. The
        // output has to be well-formed too.
        const Count in = count_code_points(s);
        const Count out = count_code_points(once);
        ASSERT_TRUE(out.well_formed) << Hex(s) << " -> " << Hex(once);
        ASSERT_EQ(out.code_points, in.code_points) << Hex(s);
        // A second pass has to change nothing. This would break if a written U+FFFD were treated
        // differently at a word start from the bad byte it replaced.
        ASSERT_EQ(НачатьСПрописной(once), once) << Hex(s);
    }
}

TEST(ПерваяПрописная, ReplacesOnlyTheName) {
    struct Row {
        // Negative and largest values are among the rows, so an Id that was cut short or
        // overwritten would show.
        std::intptr_t id;
        // The last row mixes a percent sign, a quote, a backslash and a zero byte. All have to
        // pass through as plain characters, and the z after the zero byte stays small because none
        // of them starts a word.
        std::string name;
        std::string expected;
    };
    const Row rows[] = {
        {1, "тюленева инга мстиславовна", "Тюленева Инга Мстиславовна"},
        {-7, "", ""},
        {INTPTR_MAX, "x%sy\"\\" + std::string("\0z", 2), "X%sy\"\\" + std::string("\0z", 2)},
    };
    for (const Row& row : rows) {
        Part part{row.id, row.name};
        // Returns nothing that is used here: the result is read back from part itself.
        part.ПерваяПрописная();
        EXPECT_EQ(Hex(part.Name), Hex(row.expected));
        EXPECT_EQ(part.Id, row.id);
    }
}

}  // namespace
