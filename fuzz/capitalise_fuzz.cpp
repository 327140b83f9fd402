// libFuzzer target: НачатьСПрописной on any bytes, checked against the
// reference in reference.cpp and against the properties every result has.
// A failed check prints the input and both results in hex and aborts, so that
// libFuzzer keeps the input as a reproducer.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "program.hpp"
#include "reference.hpp"

namespace {

std::unique_ptr<const reference::Data> data;

std::string hex(std::string_view bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out += digits[b >> 4];
        out += digits[b & 15];
        out += ' ';
    }
    return out;
}

}  // namespace

// platform/memory.cpp sends every operator new and delete of the program to
// malloc and free, so AddressSanitizer sees only malloc and free from it and
// its new/delete mismatch check cannot apply to the program. It would only
// misfire on libFuzzer's own allocations: those made with the nothrow
// operator new, which memory.cpp leaves to the sanitizer, are released through
// the replaced operator delete.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the name is the sanitizer's.
extern "C" const char* __asan_default_options() { return "alloc_dealloc_mismatch=0"; }

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    data = std::make_unique<const reference::Data>(CAPITALISE_UNICODE_DATA);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    // The view is of libFuzzer's own copy of the input, allocated to its exact
    // size: AddressSanitizer reports any read past its end.
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    const std::string before(input);

    const std::string got = НачатьСПрописной(input);

    const reference::Decoded in = reference::decode(before);
    const std::string expected = reference::encode(reference::capitalise(*data, in.code_points));
    const reference::Decoded out = reference::decode(got);

    std::string failed;
    const auto expect = [&failed](bool ok, const char* what) {
        if (!ok) {
            failed.append("check failed: ").append(what).append("\n");
        }
    };
    expect(input == before, "the input was changed");
    expect(got == expected, "the result differs from the reference");
    expect(out.ill_formed_bytes == 0, "the result is not well-formed UTF-8");
    expect(out.code_points.size() == in.code_points.size(),
           "the result has a different number of code points than the input");
    expect(НачатьСПрописной(got) == got, "capitalising the result changes it");
    if (!failed.empty()) {
        std::fprintf(stderr, "%sinput    (%zu bytes): %s\nexpected (%zu bytes): %s\ngot      (%zu bytes): %s\n",
                     failed.c_str(), before.size(), hex(before).c_str(), expected.size(), hex(expected).c_str(),
                     got.size(), hex(got).c_str());
        std::abort();
    }
    return 0;
}
