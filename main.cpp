// capitalise: rewrites the built-in full name so that every word begins with
// a capital letter, and prints it.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/code_point_list.hpp"
#include "platform/print.hpp"
#include "platform/unicode.hpp"
#include "platform/utf8.hpp"

struct Part {
    std::intptr_t Id;
    std::string Name;

    void ПерваяПрописная();
};

// Every word of `s` begins with the upper-case mapping of its first code
// point and goes on in lower case. A word begins at the start of the text and
// after every white-space or hyphen character.
std::string НачатьСПрописной(std::string_view s) {
    bool upper = true;
    platform::CodePointList chars;
    for (std::int32_t char_ : platform::utf8::CodePoints(s)) {
        char_ = upper ? platform::unicode::to_upper(char_) : platform::unicode::to_lower(char_);
        chars.push_back(char_);
        upper = platform::unicode::is_white_space(char_) || platform::unicode::is_hyphen(char_);
    }
    return platform::utf8::encode(chars);
}

void Part::ПерваяПрописная() { Name = НачатьСПрописной(Name); }

int main() {
    Part part{1, "тюленева инга мстиславовна"};
    part.ПерваяПрописная();
    platform::print(part.Name);
    return 0;
}
