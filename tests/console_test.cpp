/*
 * Runs ConsoleWriter against a console kept in memory. The writer receives UTF-8 bytes and offers
 * UTF-16 units to the sink, which records them and can take only a part, fail or stall. The tests
 * then compare the units shown, the sizes offered, and the count and error returned; count is in
 * bytes of the input, not in units. A writer carries an incomplete sequence from one write to the
 * next, so independent cases each need a new writer and console.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/console.hpp"
#include "text_helpers.hpp"

namespace {

using platform::ConsoleWriter;

// A console that records every offer. It takes at most `limit` units an
// offer (0: all), fails with `error` from offer number `fail_at` on (1-based;
// 0: never), and takes nothing from offer `stall_at` on.
class FakeConsole final : public platform::ConsoleSink {
public:
    // Counted in UTF-16 units, so a limit can cut a surrogate pair in two.
    std::size_t limit = 0;
    std::size_t fail_at = 0;
    int error = 31;
    std::size_t stall_at = 0;

    // Only the units that were taken, joined over all offers.
    std::u16string shown;
    // The sizes offered, not those taken; an offer that fails or stalls is listed too.
    std::vector<std::size_t> offers;

    int write(const char16_t* units, std::size_t size, std::size_t& taken) override {
        // Recorded before the checks below, so that offers.size() is the 1-based number of the
        // current offer.
        offers.push_back(size);
        if (fail_at != 0 && offers.size() >= fail_at) {
            // Leaves taken unset, so a caller can't rely on it after an error.
            return error;
        }
        if (stall_at != 0 && offers.size() >= stall_at) {
            // Reports success with nothing taken, so the writer has to notice the lack of progress
            // by itself.
            taken = 0;
            return 0;
        }
        taken = limit == 0 ? size : std::min(size, limit);
        shown.append(units, taken);
        return 0;
    }
};

// Builds expected text, with a surrogate pair from 0x10000 up. For 0x1F600 the remainder is
// 0xF600: its upper bits 0x3D give D83D and its low ten bits 0x200 give DE00. Values are not
// checked, so they have to be at most 0x10FFFF.
std::u16string utf16(std::initializer_list<std::uint32_t> code_points) {
    std::u16string out;
    for (const std::uint32_t cp : code_points) {
        if (cp < 0x10000) {
            out.push_back(static_cast<char16_t>(cp));
        } else {
            out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        }
    }
    return out;
}

TEST(ConsoleWriter, DecodesUtf8IntoOneOffer) {
    struct Case {
        std::string bytes;
        std::u16string shown;
    };
    const Case cases[] = {
        {"Тюленева", u"Тюленева"},
        {X("F0 9F 98 80") + "a", utf16({0x1F600, 'a'})},
        {X("FF C0 80 ED A0 80") + "x", utf16({0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 'x'})},
        {X("E2 82") + "x", utf16({0xFFFD, 0xFFFD, 'x'})},
        {std::string("a\0b", 3), utf16({'a', 0, 'b'})},
    };
    for (const Case& c : cases) {
        FakeConsole console;
        ConsoleWriter writer;
        const platform::PrintResult result = writer.write(c.bytes, console);
        EXPECT_EQ(console.shown, c.shown) << Hex(c.bytes);
        // A short text has to go out whole; one offer per character would show the same text but
        // fail here.
        EXPECT_EQ(console.offers.size(), 1U) << Hex(c.bytes);
        // Ill-formed bytes count as written too: FF C0 80 ED A0 80 "x" gives 7, one for each byte.
        EXPECT_EQ(result.count, c.bytes.size());
        EXPECT_EQ(result.error, 0);
    }
}

TEST(ConsoleWriter, TheBuiltInNameIsOneOfferOf26Units) {
    FakeConsole console;
    ConsoleWriter writer;
    const std::string name = "Тюленева Инга Мстиславовна";
    const auto result = writer.write(name, console);
    // 24 letters and 2 spaces are one unit each, while the same text is 50 bytes.
    EXPECT_EQ(console.offers, std::vector<std::size_t>{26});
    EXPECT_EQ(console.shown, u"Тюленева Инга Мстиславовна");
    EXPECT_EQ(result.count, 50U);
}

TEST(ConsoleWriter, AnIncompleteSequenceWaitsForTheNextWrite) {
    FakeConsole console;
    ConsoleWriter writer;
    const std::string euro = X("E2 82 AC");
    // The E2 is kept and not shown, yet it counts as consumed, so a caller must not send it again.
    EXPECT_EQ(writer.write(X("61 E2"), console).count, 2U);
    EXPECT_EQ(console.shown, u"a");
    EXPECT_EQ(writer.write(euro.substr(1, 1), console).count, 1U);  // still incomplete
    EXPECT_EQ(console.shown, u"a");
    // AC completes E2 82 AC, which is U+20AC. The count covers only the two bytes of this call,
    // not those kept earlier.
    EXPECT_EQ(writer.write(euro.substr(2) + "b", console).count, 2U);
    EXPECT_EQ(console.shown, utf16({'a', 0x20AC, 'b'}));

    // A kept start that the next bytes do not continue is one U+FFFD a byte.
    writer.write(X("F0 9F"), console);
    writer.write("c", console);
    EXPECT_EQ(console.shown, utf16({'a', 0x20AC, 'b', 0xFFFD, 0xFFFD, 'c'}));

    // Nothing waits once a sequence is complete, and an empty write adds nothing.
    const std::size_t offers = console.offers.size();
    writer.write("", console);
    EXPECT_EQ(console.shown, utf16({'a', 0x20AC, 'b', 0xFFFD, 0xFFFD, 'c'}));
    // Allows the empty write to make either no offer or one empty offer.
    EXPECT_LE(console.offers.size(), offers + 1);
}

// The bound is in code points, not units: 16001 characters outside the basic plane go out as 32000
// units and then 2, so no pair is split between pieces.
TEST(ConsoleWriter, PiecesHoldAtMost16000CodePoints) {
    struct Case {
        std::string unit;  // one code point
        std::size_t repeat;
        std::vector<std::size_t> offers;  // in UTF-16 units
    };
    const Case cases[] = {
        {"a", 16000, {16000}},
        {"a", 16001, {16000, 1}},
        {"ж", 40000, {16000, 16000, 8000}},
        {X("F0 9F 98 80"), 16001, {32000, 2}},  // surrogate pairs: 2 units a code point
    };
    for (const Case& c : cases) {
        std::string bytes;
        for (std::size_t i = 0; i < c.repeat; ++i) {
            bytes += c.unit;
        }
        FakeConsole console;
        ConsoleWriter writer;
        const auto result = writer.write(bytes, console);
        EXPECT_EQ(console.offers, c.offers) << Hex(c.unit) << " x" << c.repeat;
        EXPECT_EQ(result.count, bytes.size());
        EXPECT_EQ(result.error, 0);
    }
}

TEST(ConsoleWriter, WhatTheConsoleDidNotTakeIsOfferedAgain) {
    FakeConsole console;
    console.limit = 7;
    ConsoleWriter writer;
    const std::string name = "Тюленева Инга Мстиславовна";
    const auto result = writer.write(name, console);
    EXPECT_EQ(console.shown, u"Тюленева Инга Мстиславовна");
    // Each offer is what remains after 7 units were taken: 26, 19, 12, and then 5, which fits
    // whole.
    EXPECT_EQ(console.offers, (std::vector<std::size_t>{26, 19, 12, 5}));
    EXPECT_EQ(result.count, 50U);
    EXPECT_EQ(result.error, 0);
}

TEST(ConsoleWriter, AFailureEndsTheWriteAtOnce) {
    struct Case {
        std::size_t limit;
        std::size_t fail_at;
        std::u16string shown;
        // Ten units are eight letters, a space and a letter: 16 + 1 + 2 = 19 bytes. Nine units end
        // at the space, 17 bytes.
        std::size_t count;  // bytes of the code points shown
    };
    const Case cases[] = {
        {0, 1, u"", 0},
        {10, 2, u"Тюленева И", 19},
        {9, 2, u"Тюленева ", 17},
    };
    for (const Case& c : cases) {
        FakeConsole console;
        console.limit = c.limit;
        console.fail_at = c.fail_at;
        ConsoleWriter writer;
        const auto result = writer.write("Тюленева Инга Мстиславовна" + X("E2 82"), console);
        EXPECT_EQ(console.shown, c.shown);
        // The failing offer has to be the last one; nothing is tried again after an error.
        EXPECT_EQ(console.offers.size(), c.fail_at);
        EXPECT_EQ(result.error, 31);
        EXPECT_EQ(result.count, c.count);
        // The rest, the kept incomplete sequence included, is dropped.
        FakeConsole next;
        // The copy takes over the writer's state. Had E2 82 been kept, AC would complete it to
        // U+20AC; a lone U+FFFD shows that it was dropped.
        ConsoleWriter(writer).write(X("AC"), next);
        EXPECT_EQ(next.shown, utf16({0xFFFD}));
    }
}

TEST(ConsoleWriter, AConsoleThatTakesNothingEndsTheWrite) {
    FakeConsole console;
    console.limit = 4;
    console.stall_at = 2;
    ConsoleWriter writer;
    const auto result = writer.write("abcdefgh", console);
    EXPECT_EQ(console.shown, u"abcd");
    // The first offer of 8 has 4 taken, the second offers the remaining 4 and has none taken.
    // Stopping there keeps the writer from offering the same units forever.
    EXPECT_EQ(console.offers, (std::vector<std::size_t>{8, 4}));
    EXPECT_EQ(result.error, ConsoleWriter::kNoProgress);
    EXPECT_EQ(result.count, 4U);
}

TEST(ConsoleWriter, AFailureCountsOnlyWholeSurrogatePairs) {
    FakeConsole console;
    console.limit = 3;  // one pair and half of the next
    console.fail_at = 2;
    ConsoleWriter writer;
    const auto result = writer.write(X("F0 9F 98 80 F0 9F 98 81"), console);
    // Three of the four units were taken. The third is only half of the second character, so just
    // the first character's 4 bytes count.
    EXPECT_EQ(result.count, 4U);
    EXPECT_EQ(result.error, 31);
}

}  // namespace
