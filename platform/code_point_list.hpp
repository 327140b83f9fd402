// A growable list of code points, one 32-bit element each.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// Starts empty with no storage. An append that finds it full grows it: the
// first growth makes room for kFirstCapacity elements, enough for a full
// name, and each one after doubles the capacity. Lists up to 4 MiB live on
// the C library's heap. On Linux a larger one has a mapping of its own that
// grows by remapping its pages: growth copies nothing after the move from
// the heap and never holds the old storage beside the new, and the pages may
// be huge ones.
// Running out of memory is a fatal report, like any allocation of the program.
class CodePointList {
public:
    static constexpr std::size_t kFirstCapacity = 64;

    CodePointList() noexcept = default;
    CodePointList(const CodePointList&) = delete;
    CodePointList& operator=(const CodePointList&) = delete;
    ~CodePointList() { release(begin_, capacity()); }

    void push_back(std::int32_t cp) {
        if (end_ == limit_) [[unlikely]] {
            grow();
        }
        *end_++ = cp;
    }

    const std::int32_t* data() const noexcept { return begin_; }
    const std::int32_t* begin() const noexcept { return begin_; }
    const std::int32_t* end() const noexcept { return end_; }
    std::size_t size() const noexcept { return static_cast<std::size_t>(end_ - begin_); }
    std::size_t capacity() const noexcept { return static_cast<std::size_t>(limit_ - begin_); }
    bool empty() const noexcept { return end_ == begin_; }

private:
    struct Storage {
        std::int32_t* begin;
        std::size_t capacity;
    };

    // The storage that follows a full one. Static, so that a list never
    // hands out its own address: the compiler then keeps the list's pointers
    // in registers.
    static Storage grown(std::int32_t* begin, std::size_t capacity);
    static void release(std::int32_t* begin, std::size_t capacity) noexcept;

    void grow() {
        const std::size_t n = size();
        const Storage storage = grown(begin_, n);
        begin_ = storage.begin;
        end_ = begin_ + n;
        limit_ = begin_ + storage.capacity;
    }

    std::int32_t* begin_ = nullptr;
    std::int32_t* end_ = nullptr;
    std::int32_t* limit_ = nullptr;
};

// Asks that the whole 2 MiB pages inside the buffer be backed by huge pages
// when they are first touched (where the system does that; else nothing):
// for large buffers that are about to be filled, one page fault per 2 MiB
// instead of 512.
void prefer_huge_pages(void* buffer, std::size_t bytes) noexcept;

}  // namespace platform
