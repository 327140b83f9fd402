// The print of one text to standard output.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// What the write request returned: the bytes it took and its error code
// (errno, or the Windows error code; 0 when it succeeded).
struct PrintResult {
    std::size_t count;
    int error;
};

// Hands the text's bytes, unchanged and with nothing added, to standard
// output in exactly one write request, also when the text is empty. Nothing
// is buffered, retried or reported: the request's result is returned as it is.
PrintResult print(std::string_view text);

#if defined(_WIN32)
// The same request on a given handle; `console` selects the console path.
PrintResult print_to(void* handle, bool console, std::string_view text);
#else
// The same request on a given file descriptor.
PrintResult print_to(int fd, std::string_view text);
#endif

}  // namespace platform
