// A second, deliberately plain implementation of the capitalisation for the
// fuzzer to compare the program against. It shares no code with the program:
// it decodes UTF-8 one byte at a time with its own state machine and reads the
// case mappings and properties from the plain data file written by
// tools/export_unicode_data.mjs, not from the generated tables.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace reference {

struct Decoded {
    std::u32string code_points;
    std::size_t ill_formed_bytes = 0;  // each gave one U+FFFD
};

// One U+FFFD for every byte that belongs to no well-formed sequence.
Decoded decode(std::string_view bytes);

// The UTF-8 of code points that are all Unicode scalar values.
std::string encode(std::u32string_view code_points);

struct Properties {
    char32_t upper;
    char32_t lower;
    bool white_space;
    bool hyphen;
};

// The case mappings and properties of every code point, from a data file of
// lines "CP UPPER LOWER FLAGS" (hex; flags W, H or -). Code points not listed
// map to themselves and have no property.
class Data {
public:
    // Ends the process with a message when the file cannot be read or holds
    // a malformed line: a fuzzer run against missing data would be worthless.
    explicit Data(const std::string& path);

    const Properties& operator[](char32_t cp) const { return all_.at(cp); }

private:
    std::vector<Properties> all_;
};

// Every word begins with the upper-case mapping of its first code point and
// goes on in lower case; a word begins at the start and after every
// White_Space or Hyphen character.
std::u32string capitalise(const Data& data, std::u32string_view code_points);

}  // namespace reference
