#include "inputs.hpp"

#include <cstdint>
#include <random>

namespace bench {

namespace {

// Words of each kind, written in lower case; the generator changes the case
// of some of them so that both mappings are exercised.
const std::vector<std::string_view>& words(Kind kind) {
    static const std::vector<std::string_view> ascii = {
        "the",    "quick",   "brown", "fox",     "jumps", "over",    "lazy",    "dog",      "and",
        "a",      "of",      "in",    "to",      "is",    "was",     "for",     "with",     "on",
        "river",  "station", "north", "well",    "known", "mother",  "in",      "law",      "long",
        "term",   "state",   "of",    "the",     "art",   "capital", "city",    "library",  "street",
        "avenue", "john",    "smith", "new",     "york",  "united",  "kingdom", "building", "committee",
        "report", "annual",  "price", "o'neill", "it's",  "3rd",     "2024",    "x",        "programme",
    };
    static const std::vector<std::string_view> cyrillic = {
        "и",         "в",      "не",           "на",          "что",        "он",    "с",         "как",
        "это",       "по",     "но",           "из",          "улица",      "город", "москва",    "санкт",
        "петербург", "северо", "запад",        "иван",        "петрович",   "ольга", "сергеевна", "ёлка",
        "ёжик",      "объём",  "съезд",        "щука",        "шёлк",       "жизнь", "юность",    "экзамен",
        "тюленева",  "инга",   "мстиславовна", "государство", "библиотека", "район", "область",   "книга",
    };
    static const std::vector<std::string_view> mixed = {
        // Greek, with a final sigma that must stay as it is.
        "λόγος",
        "οδός",
        "ἀλέξανδρος",
        "σοφία",
        "ΘΆΛΑΣΣΑ",
        "ᾳ",
        "ἄνθρωπος",
        "ΐ",
        // Title-case digraphs and their upper and lower forms.
        "ǅemal",
        "ǆungla",
        "ǈubljana",
        "ǉudi",
        "ǋegoš",
        "ǌiva",
        "ǲeno",
        "ǳiaw",
        "ǄAMIJA",
        // Cherokee, upper and the lower letters of Unicode 8.0.0.
        "ᏣᎳᎩ",
        "ꮳꮃꭹ",
        "ᎠᏍᎦᏯ",
        "ꭰꭱꭲ",
        // CJK, kana and Hangul: no case at all.
        "漢字",
        "東京都",
        "北京",
        "ひらがな",
        "カタカナ",
        "한국어",
        // Emoji, in and between words.
        "😀",
        "🎉party",
        "👍🏽",
        "🇺🇦",
        // ß and ligatures, which simple mappings keep as they are.
        "straße",
        "ß",
        "ﬁnance",
        "ﬀ",
        "ﬂoor",
        "œuvre",
        // Latin with marks, Armenian, Georgian, Cyrillic.
        "café",
        "ÉCOLE",
        "łódź",
        "ŞIŞLI",
        "ıi",
        "արամ",
        "შოთა",
        "ёж",
    };
    switch (kind) {
        case Kind::ascii:
            return ascii;
        case Kind::cyrillic:
            return cyrillic;
        default:
            return mixed;
    }
}

// Upper-cases the ASCII and Cyrillic letters of a word; enough to give the
// benchmark words that need lowering.
std::string upper_case(std::string_view word) {
    std::string out(word);
    for (std::size_t i = 0; i < out.size(); ++i) {
        auto b = static_cast<unsigned char>(out[i]);
        if (b >= 'a' && b <= 'z') {
            out[i] = static_cast<char>(b - 32);
        } else if (b == 0xD0 && i + 1 < out.size()) {
            // а..п are D0 B0..BF, upper D0 90..9F.
            auto c = static_cast<unsigned char>(out[i + 1]);
            if (c >= 0xB0 && c <= 0xBF) {
                out[i + 1] = static_cast<char>(c - 0x20);
            }
            ++i;
        } else if (b == 0xD1 && i + 1 < out.size()) {
            // р..я are D1 80..8F, upper D0 A0..AF.
            auto c = static_cast<unsigned char>(out[i + 1]);
            if (c >= 0x80 && c <= 0x8F) {
                out[i] = static_cast<char>(0xD0);
                out[i + 1] = static_cast<char>(c + 0x20);
            }
            ++i;
        }
    }
    return out;
}

std::string make_words(Kind kind, std::size_t size, std::mt19937_64& rng) {
    const auto& list = words(kind);
    std::uniform_int_distribution<std::size_t> pick(0, list.size() - 1);
    std::uniform_int_distribution<int> percent(0, 99);
    std::string out;
    out.reserve(size + 64);
    while (true) {
        std::string word(list[pick(rng)]);
        const int style = percent(rng);
        if (style < 15) {
            word = upper_case(word);
        } else if (style < 30) {
            // The first letter: one byte, or two for Cyrillic.
            const std::size_t first = static_cast<unsigned char>(word[0]) < 0x80 ? 1 : 2;
            word = upper_case(word.substr(0, first)) + word.substr(first);
        }
        const int sep = percent(rng);
        const char* separator = sep < 80 ? " " : sep < 88 ? "-" : sep < 94 ? ", " : sep < 97 ? "\n" : "\t";
        if (out.size() + word.size() + 2 > size) {
            break;
        }
        out += word;
        out += separator;
    }
    out.resize(size, ' ');
    return out;
}

std::string make_random(std::size_t size, std::mt19937_64& rng) {
    std::string out(size, '\0');
    for (std::size_t i = 0; i < size; i += 8) {
        std::uint64_t bits = rng();
        for (std::size_t k = i; k < i + 8 && k < size; ++k) {
            out[k] = static_cast<char>(bits & 0xFF);
            bits >>= 8;
        }
    }
    return out;
}

}  // namespace

std::string_view name_of(Kind kind) {
    switch (kind) {
        case Kind::ascii:
            return "ascii";
        case Kind::cyrillic:
            return "cyrillic";
        case Kind::mixed:
            return "mixed";
        case Kind::random:
            return "random";
    }
    return "?";
}

const std::vector<std::string>& full_names() {
    static const std::vector<std::string> names = {
        std::string(kBuiltInName),
        "ПЕТРОВ-ВОДКИН КУЗЬМА СЕРГЕЕВИЧ",
        "john ronald reuel tolkien",
        "MARÍA JOSÉ GARCÍA-LÓPEZ",
        "jean-paul sartre",
        "hans-jürgen großmann",
        "łucja wiśniewska-żak",
        "ΓΕΏΡΓΙΟΣ ΠΑΠΑΔΌΠΟΥΛΟΣ",
        "ἀλέξανδρος ὁ μέγας",
        "արամ խաչատրյան",
        "შოთა რუსთაველი",
        "ᏍᏏᏉᏯ ᏣᎳᎩ",
        "山田 太郎",
        "محمد بن راشد آل مكتوم",
        "nguyễn thị minh khai",
        "ǆemal bijedić",
    };
    return names;
}

std::string make_text(Kind kind, std::size_t size, unsigned variant) {
    std::mt19937_64 rng(0xCA917A15E0000000ULL + (std::uint64_t{variant} << 8) + static_cast<unsigned>(kind));
    return kind == Kind::random ? make_random(size, rng) : make_words(kind, size, rng);
}

}  // namespace bench
