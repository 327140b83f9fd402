// The contenders: the same capitalisation written on ICU and on utf8proc as a
// user of each library would write it, ICU's own title-casing, and a plain
// copy of the bytes.
#pragma once

#include <string>
#include <string_view>

namespace bench {

// U8_NEXT_OR_FFFD, u_toupper/u_tolower, u_isUWhiteSpace, the Hyphen
// property, U8_APPEND_UNSAFE into an output sized once.
std::string icu_loop(std::string_view s);

// utf8proc_iterate (U+FFFD and one byte on an error), utf8proc_toupper/
// utf8proc_tolower, utf8proc_encode_char into an output sized once. utf8proc
// has no White_Space or Hyphen property: the loop tests the space separator
// categories, the controls of White_Space and the Hyphen code points.
std::string utf8proc_loop(std::string_view s);

// ucasemap_utf8ToTitle with the root locale and its word breaks.
std::string icu_title(std::string_view s);

// The same bytes in a new string.
std::string copy(std::string_view s);

}  // namespace bench
