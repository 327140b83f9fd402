#include "reference.hpp"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "text_helpers.hpp"

namespace reference {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kCodePoints = 0x110000;

// The decoder reads a byte at a time and keeps the bytes of a sequence it has
// begun. When a byte does not fit, every byte kept becomes U+FFFD (the first
// began the broken sequence; the rest are continuation bytes, which begin
// none) and the byte that did not fit is read again as a new start.
class Decoder {
public:
    explicit Decoder(Decoded& out) : out_(out) {}

    void feed(unsigned char b) {
        if (needed_ > 0) {
            if (b >= lowest_ && b <= highest_) {
                value_ = value_ << 6 | (b & 0x3FU);
                lowest_ = 0x80;
                highest_ = 0xBF;
                ++kept_;
                if (--needed_ == 0) {
                    out_.code_points.push_back(value_);
                    kept_ = 0;
                }
                return;
            }
            drop_kept();
        }
        start(b);
    }

    // The end of the bytes breaks a sequence still open.
    void finish() { drop_kept(); }

private:
    void start(unsigned char b) {
        lowest_ = 0x80;
        highest_ = 0xBF;
        if (b <= 0x7F) {
            out_.code_points.push_back(b);
            return;
        }
        if (b >= 0xC2 && b <= 0xDF) {
            needed_ = 1;
            value_ = b & 0x1FU;
        } else if (b >= 0xE0 && b <= 0xEF) {
            needed_ = 2;
            value_ = b & 0x0FU;
            lowest_ = b == 0xE0 ? 0xA0 : 0x80;   // no over-long form
            highest_ = b == 0xED ? 0x9F : 0xBF;  // no surrogate
        } else if (b >= 0xF0 && b <= 0xF4) {
            needed_ = 3;
            value_ = b & 0x07U;
            lowest_ = b == 0xF0 ? 0x90 : 0x80;   // no over-long form
            highest_ = b == 0xF4 ? 0x8F : 0xBF;  // nothing above U+10FFFF
        } else {
            replace(1);
            return;
        }
        kept_ = 1;
    }

    void drop_kept() {
        replace(kept_);
        kept_ = 0;
        needed_ = 0;
    }

    void replace(std::size_t bytes) {
        out_.code_points.append(bytes, kReplacement);
        out_.ill_formed_bytes += bytes;
    }

    Decoded& out_;
    std::size_t needed_ = 0;
    std::size_t kept_ = 0;
    char32_t value_ = 0;
    unsigned lowest_ = 0x80;
    unsigned highest_ = 0xBF;
};

[[noreturn]] void fail(const std::string& path, const char* what, const std::string& line = {}) {
    std::fprintf(stderr, "reference data %s: %s%s\n", path.c_str(), what, line.c_str());
    std::exit(1);
}

}  // namespace

Decoded decode(std::string_view bytes) {
    Decoded out;
    Decoder decoder(out);
    for (const char c : bytes) {
        decoder.feed(static_cast<unsigned char>(c));
    }
    decoder.finish();
    return out;
}

std::string encode(std::u32string_view code_points) {
    std::string out;
    for (const char32_t cp : code_points) {
        out += U(cp);
    }
    return out;
}

Data::Data(const std::string& path) : all_(kCodePoints) {
    for (char32_t cp = 0; cp < kCodePoints; ++cp) {
        all_[cp] = {cp, cp, false, false};
    }
    std::ifstream in(path);
    if (!in) {
        fail(path, "cannot be read");
    }
    std::string line;
    std::size_t lines = 0;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        unsigned long cp = 0;
        unsigned long upper = 0;
        unsigned long lower = 0;
        std::string flags;
        fields >> std::hex >> cp >> upper >> lower >> flags;
        if (!fields || cp >= kCodePoints || upper >= kCodePoints || lower >= kCodePoints ||
            flags.find_first_not_of("WH-") != std::string::npos) {
            fail(path, "malformed line: ", line);
        }
        all_[cp] = {static_cast<char32_t>(upper), static_cast<char32_t>(lower), flags.find('W') != std::string::npos,
                    flags.find('H') != std::string::npos};
        ++lines;
    }
    if (lines == 0) {
        fail(path, "is empty");
    }
}

std::u32string capitalise(const Data& data, std::u32string_view code_points) {
    std::u32string out;
    bool word_start = true;
    for (const char32_t cp : code_points) {
        const Properties& p = data[cp];
        const char32_t mapped = word_start ? p.upper : p.lower;
        out.push_back(mapped);
        // The next word starts after a mapped code point that is white space or a hyphen.
        const Properties& m = data[mapped];
        word_start = m.white_space || m.hyphen;
    }
    return out;
}

}  // namespace reference
