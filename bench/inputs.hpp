// The benchmark's inputs: full names in several scripts, and texts of a given
// size in four kinds, generated from a fixed seed so every run sees the same
// bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

enum class Kind {
    ascii,     // English words, mixed case, hyphens and line breaks
    cyrillic,  // Russian words, the same shape
    mixed,     // Greek with final sigma, title-case digraphs, Cherokee, CJK, emoji, ß, ligatures
    random,    // uniformly random bytes: mostly ill-formed UTF-8
};

inline constexpr Kind kKinds[] = {Kind::ascii, Kind::cyrillic, Kind::mixed, Kind::random};

std::string_view name_of(Kind kind);

// The name the program capitalises.
inline constexpr std::string_view kBuiltInName = "тюленева инга мстиславовна";

// Full names as people write them, in lower, upper and mixed case.
const std::vector<std::string>& full_names();

// Exactly `size` bytes of the kind; the same bytes on every call with the
// same variant, other bytes of the same kind with another variant.
std::string make_text(Kind kind, std::size_t size, unsigned variant = 0);

}  // namespace bench
