// Simple case mappings and the White_Space and Hyphen properties of
// Unicode 8.0.0, looked up in constant tables (unicode_tables.cpp, generated).
//
// Every lookup is inline and the same few instructions for every value, with
// no branch on the data but one that is nearly always taken the same way
// (below U+10000 or not): a caller's loop over code points then compiles to
// straight code whose branches the processor predicts.
#pragma once

#include <cstdint>

namespace platform::unicode {

inline constexpr std::int32_t kMaxCodePoint = 0x10FFFF;

namespace tables {
// A record holds the distance to each mapping of a code point and its
// properties. Records [0, kWhiteSpaceEnd) are those of white space and
// [kWhiteSpaceEnd, kHyphenEnd) those of hyphens: a property is a range of
// record numbers. The records of the code points below kBmpEnd are in bmp,
// one per code point. For the others, code points are grouped in blocks of
// 1 << kBlockShift: stage1 gives the stored copy of each block, stage2 the
// record of each code point in it. The stage1 entry after the last block
// serves every value past U+10FFFF (and every negative one, taken as
// unsigned): nothing maps and nothing has a property.
inline constexpr std::uint32_t kBmpEnd = 0x10000;
inline constexpr unsigned kBlockShift = 7;
inline constexpr std::uint32_t kOutOfRangeBlock = (kMaxCodePoint >> kBlockShift) + 1;
inline constexpr unsigned kStage1Entries = kOutOfRangeBlock + 1;
inline constexpr unsigned kWhiteSpaceEnd = 1;
inline constexpr unsigned kHyphenEnd = 2;

extern const std::uint8_t bmp[kBmpEnd];
extern const std::uint8_t stage1[kStage1Entries];
extern const std::uint8_t stage2[];
extern const std::int32_t upper_delta[];
extern const std::int32_t lower_delta[];
}  // namespace tables

// The record of any value; values outside 0..U+10FFFF share the record of
// no mapping and no property.
inline unsigned record(std::int32_t cp) noexcept {
    const auto u = static_cast<std::uint32_t>(cp);
    if (u < tables::kBmpEnd) [[likely]] {
        return tables::bmp[u];
    }
    const std::uint32_t number = u >> tables::kBlockShift;
    const unsigned block = tables::stage1[number < tables::kOutOfRangeBlock ? number : tables::kOutOfRangeBlock];
    return tables::stage2[block << tables::kBlockShift | (u & ((1U << tables::kBlockShift) - 1))];
}

// A value outside 0..U+10FFFF has no mapping and no property.
inline std::int32_t to_upper(std::int32_t cp) noexcept { return cp + tables::upper_delta[record(cp)]; }

inline std::int32_t to_lower(std::int32_t cp) noexcept { return cp + tables::lower_delta[record(cp)]; }

inline bool is_white_space(std::int32_t cp) noexcept { return record(cp) < tables::kWhiteSpaceEnd; }

inline bool is_hyphen(std::int32_t cp) noexcept {
    return record(cp) - tables::kWhiteSpaceEnd < tables::kHyphenEnd - tables::kWhiteSpaceEnd;
}

}  // namespace platform::unicode
