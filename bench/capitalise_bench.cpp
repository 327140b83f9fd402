// НачатьСПрописной against the same loop on ICU and on utf8proc, ICU's
// title-casing and a plain copy, on the same inputs in one run.
//
//   capitalise_bench [Google Benchmark flags]
//   capitalise_bench --peak KIND BYTES
//
// Benchmarks are named INPUT/CONTENDER: INPUT is `name` (the built-in name,
// one call), `names` (the full names, one call each) or KIND/BYTES. The
// second form makes one call on a fresh text and prints, as one JSON line,
// how much memory the call added at its peak beside what `chars` and the
// result take.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "inputs.hpp"
#include "library_loops.hpp"
#include "platform/code_point_list.hpp"
#include "platform/utf8.hpp"

std::string НачатьСПрописной(std::string_view s);

namespace {

using bench::Kind;

struct Contender {
    const char* name;
    std::string (*run)(std::string_view);
};

const Contender kContenders[] = {
    {"capitalise", НачатьСПрописной}, {"icu_loop", bench::icu_loop}, {"utf8proc_loop", bench::utf8proc_loop},
    {"icu_title", bench::icu_title},  {"copy", bench::copy},
};

const std::size_t kSizes[] = {1U << 10, 1U << 15, 1U << 20, 1U << 23, 1U << 26};

// The texts of a size: below 1 MiB, as many different ones as make 1 MiB,
// taken in turn. Called again and again on one short text, every contender
// would run faster than on any real text: the processor learns the text's
// branches by heart. Texts are made on first use, so that a filtered run
// makes only its own.
constexpr std::size_t kVariedBytes = 1U << 20;

const std::vector<std::string>& texts(Kind kind, std::size_t size) {
    static std::map<std::pair<Kind, std::size_t>, std::vector<std::string>> cache;
    auto [it, made] = cache.try_emplace({kind, size});
    if (made) {
        const std::size_t count = size < kVariedBytes ? kVariedBytes / size : 1;
        for (std::size_t variant = 0; variant < count; ++variant) {
            it->second.push_back(bench::make_text(kind, size, static_cast<unsigned>(variant)));
        }
    }
    return it->second;
}

// cppcheck-suppress constParameter ; the timed loop changes the state
void run_once(benchmark::State& state, const Contender& c, std::string_view s) {
    // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): the timed loop's variable is never read.
    for (auto _ : state) {
        std::string out = c.run(s);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}

void register_all() {
    for (const Contender& c : kContenders) {
        benchmark::RegisterBenchmark((std::string("name/") + c.name).c_str(), [&c](benchmark::State& state) {
            run_once(state, c, bench::kBuiltInName);
            state.SetItemsProcessed(state.iterations());
        });
    }
    for (const Contender& c : kContenders) {
        benchmark::RegisterBenchmark((std::string("names/") + c.name).c_str(), [&c](benchmark::State& state) {
            const auto& names = bench::full_names();
            for (auto _ : state) {
                for (const std::string& name : names) {
                    std::string out = c.run(name);
                    benchmark::DoNotOptimize(out.data());
                    benchmark::ClobberMemory();
                }
            }
            state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(names.size()));
        });
    }
    for (const Kind kind : bench::kKinds) {
        for (const std::size_t size : kSizes) {
            for (const Contender& c : kContenders) {
                const std::string name = std::string(bench::name_of(kind)) + "/" + std::to_string(size) + "/" + c.name;
                benchmark::RegisterBenchmark(name.c_str(), [&c, kind, size](benchmark::State& state) {
                    const std::vector<std::string>& all = texts(kind, size);
                    std::size_t next = 0;
                    for (auto _ : state) {
                        std::string out = c.run(all[next]);
                        benchmark::DoNotOptimize(out.data());
                        benchmark::ClobberMemory();
                        next = next + 1 == all.size() ? 0 : next + 1;
                    }
                    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
                });
            }
        }
    }
}

// Where the three loops must agree (well-formed text whose letters have the
// same mappings in every Unicode version), they do: a contender that is
// wrong would make its figures meaningless. Georgian (U+10D0..U+10FF, bytes
// E1 83 ..) is left out: the libraries' newer data gives it capitals.
bool contenders_agree() {
    std::vector<std::string> samples;
    for (const std::string& name : bench::full_names()) {
        if (name.find("\xE1\x83") == std::string::npos) {
            samples.push_back(name);
        }
    }
    samples.push_back(bench::make_text(Kind::ascii, 4096));
    samples.push_back(bench::make_text(Kind::cyrillic, 4096));
    bool ok = true;
    for (const std::string& s : samples) {
        const std::string ours = НачатьСПрописной(s);
        for (const auto loop : {bench::icu_loop, bench::utf8proc_loop}) {
            if (loop(s) != ours) {
                std::fprintf(stderr, "contenders disagree on: %.60s\n", s.c_str());
                ok = false;
            }
        }
    }
    return ok;
}

// The kernel's count for this process, in KiB, from /proc/self/status.
long status_kib(std::string_view field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.starts_with(field) && line.size() > field.size() && line[field.size()] == ':') {
            return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
        }
    }
    return -1;
}

// How many bytes `chars` holds at the end of a call on s: the program
// appends one code point at a time to a list of this type.
std::size_t chars_capacity_bytes(std::string_view s) {
    platform::CodePointList chars;
    for (const std::int32_t cp : platform::utf8::CodePoints(s)) {
        chars.push_back(cp);
    }
    return chars.capacity() * sizeof(std::int32_t);
}

int peak(const char* kind_name, const char* bytes) {
    Kind kind{};
    bool known = false;
    for (const Kind k : bench::kKinds) {
        if (bench::name_of(k) == kind_name) {
            kind = k;
            known = true;
        }
    }
    if (!known) {
        std::fprintf(stderr, "unknown kind %s\n", kind_name);
        return 64;
    }
    const std::size_t size = std::strtoull(bytes, nullptr, 10);
    const std::string s = bench::make_text(kind, size);
    const std::size_t capacity = chars_capacity_bytes(s);
    // Resets the peak to what is resident now.
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = status_kib("VmRSS");
    const std::string out = НачатьСПрописной(s);
    const long peak_kib = status_kib("VmHWM");
    const long extra = peak_kib - before - static_cast<long>((capacity + out.size() + 1) / 1024);
    std::printf(
        "{\"kind\": \"%s\", \"bytes\": %zu, \"chars_capacity_bytes\": %zu, \"result_bytes\": %zu, "
        "\"rss_before_kib\": %ld, \"peak_kib\": %ld, \"extra_kib\": %ld}\n",
        kind_name, size, capacity, out.size(), before, peak_kib, extra);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string_view(argv[1]) == "--peak") {
        return peak(argv[2], argv[3]);
    }
    if (!contenders_agree()) {
        return 1;
    }
    register_all();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 64;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
