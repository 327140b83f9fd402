#include "code_point_list.hpp"

#include <cstdlib>
#include <cstring>
#include <limits>

#include "fatal.hpp"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace platform {

namespace {

constexpr std::size_t kMaxBytes = std::numeric_limits<std::size_t>::max() / 2;

#if defined(__linux__)

// Lists up to kHeapBytes live on the C library's heap, which keeps freed
// memory for the next list: no page faults for lists of that size called
// again and again. Past that a list moves, once, to a mapping of its own,
// which from then on grows by remapping its pages: nothing is copied again,
// the old storage is never held beside the new, and the storage is returned
// at once when the list goes. Mappings are whole 2 MiB pages, which the
// kernel may back with huge pages.
constexpr std::size_t kHeapBytes = std::size_t{4} * 1024 * 1024;

bool is_mapped(std::size_t bytes) noexcept { return bytes > kHeapBytes; }

void* map_storage(void* old, std::size_t old_bytes, std::size_t bytes) noexcept {
    void* p = is_mapped(old_bytes) ? mremap(old, old_bytes, bytes, MREMAP_MAYMOVE)
                                   : mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) {
        return nullptr;
    }
    // Before anything is written, so that no small page takes a huge one's
    // place. The advice covers the whole mapping: advice on a part of it
    // would split it, and the next mremap across the split would fail.
    madvise(p, bytes, MADV_HUGEPAGE);
    if (!is_mapped(old_bytes) && old != nullptr) {
        std::memcpy(p, old, old_bytes);
        std::free(old);
    }
    return p;
}

void free_storage(void* p, std::size_t bytes) noexcept {
    if (is_mapped(bytes)) {
        munmap(p, bytes);
    } else {
        std::free(p);
    }
}

#else

// Elsewhere the C library's realloc grows the list.
bool is_mapped(std::size_t) noexcept { return false; }

void* map_storage(void*, std::size_t, std::size_t) noexcept { return nullptr; }

void free_storage(void* p, std::size_t) noexcept { std::free(p); }

#endif

}  // namespace

#if defined(__linux__)

void prefer_huge_pages(void* buffer, std::size_t bytes) noexcept {
    constexpr std::size_t kHugePage = std::size_t{2} * 1024 * 1024;
    const std::size_t skip = (kHugePage - reinterpret_cast<std::uintptr_t>(buffer) % kHugePage) % kHugePage;
    if (bytes >= skip + kHugePage) {
        // Only advice: where it is not taken, the buffer works the same.
        madvise(static_cast<char*>(buffer) + skip, (bytes - skip) / kHugePage * kHugePage, MADV_HUGEPAGE);
    }
}

#else

void prefer_huge_pages(void*, std::size_t) noexcept {}

#endif

void CodePointList::release(std::int32_t* begin, std::size_t capacity) noexcept {
    free_storage(begin, capacity * sizeof(std::int32_t));
}

CodePointList::Storage CodePointList::grown(std::int32_t* begin, std::size_t capacity) {
    const std::size_t old_bytes = capacity * sizeof(std::int32_t);
    if (old_bytes > kMaxBytes / 2) {
        fatal::out_of_memory(std::numeric_limits<std::size_t>::max());
    }
    const std::size_t bytes = capacity == 0 ? kFirstCapacity * sizeof(std::int32_t) : 2 * old_bytes;
    void* storage = is_mapped(bytes) ? map_storage(begin, old_bytes, bytes) : std::realloc(begin, bytes);
    if (storage == nullptr) {
        fatal::out_of_memory(bytes);
    }
    return {static_cast<std::int32_t*>(storage), bytes / sizeof(std::int32_t)};
}

}  // namespace platform
