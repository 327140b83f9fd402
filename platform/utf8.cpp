#include "utf8.hpp"

#include <cstring>

#include "code_point_list.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::utf8 {

namespace {

bool is_scalar_value(std::uint32_t u) noexcept { return u <= 0x10FFFF && u - 0xD800 >= 0x800; }

std::size_t length(std::uint32_t u) noexcept {
    if (!is_scalar_value(u)) {
        return 3;  // U+FFFD
    }
    return u < 0x80 ? 1 : u < 0x800 ? 2 : u < 0x10000 ? 3 : 4;
}

char* put(char* p, std::uint32_t u) noexcept {
    if (!is_scalar_value(u)) {
        u = kReplacement;
    }
    if (u < 0x80) {
        *p = static_cast<char>(u);
        return p + 1;
    }
    if (u < 0x800) {
        p[0] = static_cast<char>(0xC0 | u >> 6);
        p[1] = static_cast<char>(0x80 | (u & 0x3F));
        return p + 2;
    }
    if (u < 0x10000) {
        p[0] = static_cast<char>(0xE0 | u >> 12);
        p[1] = static_cast<char>(0x80 | (u >> 6 & 0x3F));
        p[2] = static_cast<char>(0x80 | (u & 0x3F));
        return p + 3;
    }
    p[0] = static_cast<char>(0xF0 | u >> 18);
    p[1] = static_cast<char>(0x80 | (u >> 12 & 0x3F));
    p[2] = static_cast<char>(0x80 | (u >> 6 & 0x3F));
    p[3] = static_cast<char>(0x80 | (u & 0x3F));
    return p + 4;
}

// Code points are taken in blocks of 16, each of the first kind that fits
// all its code points:
enum class Kind {
    ascii,   // below U+0080: one byte each, the block narrowed in one go
    narrow,  // below U+0800: one or two bytes each
    bmp,     // scalar values below U+10000: one to three bytes each
    valid,   // scalar values: one to four bytes each
    any,     // anything else, one at a time
};

constexpr std::size_t kBlock = 16;

// The loops over a whole block: with SSE2 (every x86-64) on four code points
// at a time, else one at a time.
#if defined(__SSE2__)

__m128i load4(const std::uint32_t* u) noexcept { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(u)); }

// Values are all below 2^k exactly when their bitwise or is: the kind needs
// only the or of the values, and whether one of them is a surrogate.
Kind kind_of(const std::uint32_t* u) noexcept {
    const __m128i a = load4(u);
    const __m128i b = load4(u + 4);
    const __m128i c = load4(u + 8);
    const __m128i d = load4(u + 12);
    __m128i any = _mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d));
    any = _mm_or_si128(any, _mm_shuffle_epi32(any, _MM_SHUFFLE(1, 0, 3, 2)));
    any = _mm_or_si128(any, _mm_shuffle_epi32(any, _MM_SHUFFLE(2, 3, 0, 1)));
    const auto all = static_cast<std::uint32_t>(_mm_cvtsi128_si32(any));
    if (all < 0x80) {
        return Kind::ascii;
    }
    if (all < 0x800) {
        return Kind::narrow;
    }
    if (all < 0xD800) {
        return Kind::bmp;
    }
    // Below U+10000 only a surrogate is no scalar value. Above, the same test
    // also takes some that are (U+1D800 ...), which then go the slow way, and
    // a value past U+10FFFF, or a negative one, is none either.
    const __m128i top = _mm_set1_epi32(0xF800);
    const __m128i surrogate = _mm_set1_epi32(0xD800);
    const auto surrogates = [&](__m128i v) { return _mm_cmpeq_epi32(_mm_and_si128(v, top), surrogate); };
    __m128i hits = _mm_or_si128(_mm_or_si128(surrogates(a), surrogates(b)), _mm_or_si128(surrogates(c), surrogates(d)));
    if (all >= 0x10000) {
        const __m128i max = _mm_set1_epi32(0x10FFFF);
        const __m128i zero = _mm_setzero_si128();
        const auto outside = [&](__m128i v) { return _mm_or_si128(_mm_cmpgt_epi32(v, max), _mm_cmpgt_epi32(zero, v)); };
        hits = _mm_or_si128(hits,
                            _mm_or_si128(_mm_or_si128(outside(a), outside(b)), _mm_or_si128(outside(c), outside(d))));
    }
    if (_mm_movemask_epi8(hits) != 0) {
        return Kind::any;
    }
    return all < 0x10000 ? Kind::bmp : Kind::valid;
}

// The length of a block of scalar values (so signed comparisons hold): 16,
// plus one for each from U+0080, from U+0800 and from U+10000.
std::size_t valid_length_of(const std::uint32_t* u) noexcept {
    const __m128i two = _mm_set1_epi32(0x7F);
    const __m128i three = _mm_set1_epi32(0x7FF);
    const __m128i four = _mm_set1_epi32(0xFFFF);
    __m128i n = _mm_setzero_si128();
    for (std::size_t k = 0; k < kBlock; k += 4) {
        const __m128i v = load4(u + k);
        // A comparison gives -1 where it holds.
        n = _mm_sub_epi32(n, _mm_cmpgt_epi32(v, two));
        n = _mm_sub_epi32(n, _mm_cmpgt_epi32(v, three));
        n = _mm_sub_epi32(n, _mm_cmpgt_epi32(v, four));
    }
    n = _mm_add_epi32(n, _mm_shuffle_epi32(n, _MM_SHUFFLE(1, 0, 3, 2)));
    n = _mm_add_epi32(n, _mm_shuffle_epi32(n, _MM_SHUFFLE(2, 3, 0, 1)));
    return kBlock + static_cast<std::uint32_t>(_mm_cvtsi128_si32(n));
}

void put_ascii(char* p, const std::uint32_t* u) noexcept {
    const __m128i low = _mm_packs_epi32(load4(u), load4(u + 4));
    const __m128i high = _mm_packs_epi32(load4(u + 8), load4(u + 12));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(low, high));
}

// Where a mask is set, a; elsewhere b.
__m128i select(__m128i mask, __m128i a, __m128i b) noexcept {
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}

// Writes a block of values below U+0800 and returns its end, writing up to
// one byte past it: put_valid for one and two bytes.
char* put_narrow(char* p, const std::uint32_t* u) noexcept {
    for (std::size_t k = 0; k < kBlock; k += 4) {
        const __m128i v = load4(u + k);
        const __m128i form2 =
            _mm_or_si128(_mm_or_si128(_mm_srli_epi32(v, 6), _mm_set1_epi32(0xC0)),
                         _mm_slli_epi32(_mm_or_si128(_mm_and_si128(v, _mm_set1_epi32(0x3F)), _mm_set1_epi32(0x80)), 8));
        const __m128i two = _mm_cmpgt_epi32(v, _mm_set1_epi32(0x7F));
        const __m128i word = select(two, form2, v);
        const __m128i length = _mm_sub_epi32(_mm_set1_epi32(1), two);
        alignas(16) std::uint32_t words[4];
        alignas(16) std::uint32_t lengths[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(words), word);
        _mm_store_si128(reinterpret_cast<__m128i*>(lengths), length);
        for (std::size_t j = 0; j < 4; ++j) {
            const auto two_bytes = static_cast<std::uint16_t>(words[j]);
            std::memcpy(p, &two_bytes, sizeof two_bytes);
            p += lengths[j];
        }
    }
    return p;
}

// Writes a block of scalar values and returns its end, writing up to three
// bytes past it. The forms of four code points are made at once, each in a
// word whose first bytes in memory (x86 is little-endian) are the form:
// every length's form is made and the comparisons choose. The words are
// then written one after the other, each over the spare bytes of the last.
// Without four-byte forms when the block has none.
template <bool kFour>
char* put_valid(char* p, const std::uint32_t* u) noexcept {
    const __m128i low6 = _mm_set1_epi32(0x3F);
    const __m128i mark = _mm_set1_epi32(0x80);
    for (std::size_t k = 0; k < kBlock; k += 4) {
        const __m128i v = load4(u + k);
        const __m128i g0 = _mm_or_si128(_mm_and_si128(v, low6), mark);
        const __m128i g1 = _mm_or_si128(_mm_and_si128(_mm_srli_epi32(v, 6), low6), mark);
        const __m128i form2 =
            _mm_or_si128(_mm_or_si128(_mm_srli_epi32(v, 6), _mm_set1_epi32(0xC0)), _mm_slli_epi32(g0, 8));
        const __m128i form3 = _mm_or_si128(_mm_or_si128(_mm_srli_epi32(v, 12), _mm_set1_epi32(0xE0)),
                                           _mm_or_si128(_mm_slli_epi32(g1, 8), _mm_slli_epi32(g0, 16)));
        // Signed comparisons hold: scalar values are below 2^31. Each gives
        // -1 where it holds.
        const __m128i two = _mm_cmpgt_epi32(v, _mm_set1_epi32(0x7F));
        const __m128i three = _mm_cmpgt_epi32(v, _mm_set1_epi32(0x7FF));
        __m128i word = select(three, form3, select(two, form2, v));
        __m128i length = _mm_sub_epi32(_mm_sub_epi32(_mm_set1_epi32(1), two), three);
        if constexpr (kFour) {
            const __m128i g2 = _mm_or_si128(_mm_and_si128(_mm_srli_epi32(v, 12), low6), mark);
            const __m128i form4 = _mm_or_si128(
                _mm_or_si128(_mm_srli_epi32(v, 18), _mm_set1_epi32(0xF0)),
                _mm_or_si128(_mm_slli_epi32(g2, 8), _mm_or_si128(_mm_slli_epi32(g1, 16), _mm_slli_epi32(g0, 24))));
            const __m128i four = _mm_cmpgt_epi32(v, _mm_set1_epi32(0xFFFF));
            word = select(four, form4, word);
            length = _mm_sub_epi32(length, four);
        }
        alignas(16) std::uint32_t words[4];
        alignas(16) std::uint32_t lengths[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(words), word);
        _mm_store_si128(reinterpret_cast<__m128i*>(lengths), length);
        for (std::size_t j = 0; j < 4; ++j) {
            std::memcpy(p, &words[j], sizeof words[j]);
            p += lengths[j];
        }
    }
    return p;
}

#else

Kind kind_of(const std::uint32_t* u) noexcept {
    std::uint32_t any = 0;
    bool invalid = false;
    for (std::size_t k = 0; k < kBlock; ++k) {
        any |= u[k];
        invalid = invalid || !is_scalar_value(u[k]);
    }
    if (any < 0x80) {
        return Kind::ascii;
    }
    if (any < 0x800) {
        return Kind::narrow;
    }
    if (invalid) {
        return Kind::any;
    }
    return any < 0x10000 ? Kind::bmp : Kind::valid;
}

std::size_t valid_length_of(const std::uint32_t* u) noexcept {
    std::size_t n = kBlock;
    for (std::size_t k = 0; k < kBlock; ++k) {
        n += (u[k] >= 0x80 ? 1U : 0U) + (u[k] >= 0x800 ? 1U : 0U) + (u[k] >= 0x10000 ? 1U : 0U);
    }
    return n;
}

void put_ascii(char* p, const std::uint32_t* u) noexcept {
    for (std::size_t k = 0; k < kBlock; ++k) {
        p[k] = static_cast<char>(u[k]);
    }
}

template <bool kFour>
char* put_valid(char* p, const std::uint32_t* u) noexcept {
    for (std::size_t k = 0; k < kBlock; ++k) {
        p = put(p, u[k]);
    }
    return p;
}

char* put_narrow(char* p, const std::uint32_t* u) noexcept { return put_valid<false>(p, u); }

#endif

std::size_t length_of(const std::uint32_t* u, Kind kind) noexcept {
    switch (kind) {
        case Kind::ascii:
            return kBlock;
        case Kind::narrow:
        case Kind::bmp:
        case Kind::valid:
            return valid_length_of(u);
        case Kind::any:
            break;
    }
    std::size_t n = 0;
    for (std::size_t k = 0; k < kBlock; ++k) {
        n += length(u[k]);
    }
    return n;
}

// Writes the block at p and returns its end. A valid block may be written
// with up to three bytes past that end: it may be written so only where more
// of the text follows.
char* put_block(char* p, const std::uint32_t* u, Kind kind) noexcept {
    switch (kind) {
        case Kind::ascii:
            put_ascii(p, u);
            return p + kBlock;
        case Kind::narrow:
            return put_narrow(p, u);
        case Kind::bmp:
            return put_valid<false>(p, u);
        case Kind::valid:
            return put_valid<true>(p, u);
        case Kind::any:
            break;
    }
    for (std::size_t k = 0; k < kBlock; ++k) {
        p = put(p, u[k]);
    }
    return p;
}

}  // namespace

std::string encode(std::span<const std::int32_t> code_points) {
    // The same values read as unsigned: negative ones are then above U+10FFFF.
    const auto* const begin = reinterpret_cast<const std::uint32_t*>(code_points.data());
    const std::size_t count = code_points.size();
    if (count == 0) {
        return {};
    }
    // The last block, whole or not, is worked on in a copy padded with
    // zeros (U+0000, one byte each).
    const std::size_t blocks = (count - 1) / kBlock;
    const std::uint32_t* const last = begin + blocks * kBlock;
    const std::size_t rest = count - blocks * kBlock;
    std::uint32_t padded[kBlock] = {};
    std::memcpy(padded, last, rest * sizeof(std::uint32_t));

    std::size_t size = length_of(padded, kind_of(padded)) - (kBlock - rest);
    for (const std::uint32_t* u = begin; u != last; u += kBlock) {
        size += length_of(u, kind_of(u));
    }

    std::string out;
    out.reserve(size);
    prefer_huge_pages(out.data(), size);
    out.resize(size);
    char* p = out.data();
    // A block written in place is followed by a whole one, which takes the
    // bytes written past its end. The last two blocks go through a buffer.
    const std::uint32_t* const in_place = blocks > 0 ? last - kBlock : last;
    for (const std::uint32_t* u = begin; u != in_place; u += kBlock) {
        p = put_block(p, u, kind_of(u));
    }
    char tail[2 * kBlock * 4 + 4];
    char* t = tail;
    if (in_place != last) {
        t = put_block(t, in_place, kind_of(in_place));
    }
    put_block(t, padded, kind_of(padded));
    std::memcpy(p, tail, static_cast<std::size_t>(out.data() + size - p));
    return out;
}

}  // namespace platform::utf8
