// Simple case mappings and the White_Space and Hyphen properties of
// Unicode 8.0.0, looked up in constant tables (unicode_tables.cpp, generated).
#pragma once

#include <cstdint>

namespace platform::unicode {

namespace tables {
// Code points are grouped in blocks of 1 << kBlockShift. stage1 gives the
// stored copy of each block, stage2 the record of each code point in it; a
// record holds the distance to each mapping and the property flags.
inline constexpr unsigned kBlockShift = 7;
inline constexpr std::uint8_t kWhiteSpace = 1;
inline constexpr std::uint8_t kHyphen = 2;

extern const std::uint8_t stage1[];
extern const std::uint8_t stage2[];
extern const std::int32_t upper_delta[];
extern const std::int32_t lower_delta[];
extern const std::uint8_t flags[];
}  // namespace tables

inline constexpr std::int32_t kMaxCodePoint = 0x10FFFF;

inline bool is_code_point(std::int32_t cp) noexcept { return cp >= 0 && cp <= kMaxCodePoint; }

// The record of a code point in 0..U+10FFFF.
inline unsigned record(std::int32_t cp) noexcept {
    const auto u = static_cast<std::uint32_t>(cp);
    const unsigned block = tables::stage1[u >> tables::kBlockShift];
    return tables::stage2[block << tables::kBlockShift | (u & ((1U << tables::kBlockShift) - 1))];
}

// A value outside 0..U+10FFFF has no mapping and no property.
inline std::int32_t to_upper(std::int32_t cp) noexcept {
    return is_code_point(cp) ? cp + tables::upper_delta[record(cp)] : cp;
}

inline std::int32_t to_lower(std::int32_t cp) noexcept {
    return is_code_point(cp) ? cp + tables::lower_delta[record(cp)] : cp;
}

inline bool is_white_space(std::int32_t cp) noexcept {
    return is_code_point(cp) && (tables::flags[record(cp)] & tables::kWhiteSpace) != 0;
}

inline bool is_hyphen(std::int32_t cp) noexcept {
    return is_code_point(cp) && (tables::flags[record(cp)] & tables::kHyphen) != 0;
}

}  // namespace platform::unicode
