/*
 * Turns each print into a single write call; a partial write comes back as its smaller count with
 * error 0.
 */
#include <unistd.h>
#include <cerrno>

#include "print.hpp"

namespace platform {

PrintResult print_to(int fd, std::string_view text) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0) {
        return {0, errno};
    }
    return {static_cast<std::size_t>(written), 0};
}

PrintResult print(std::string_view text) { return print_to(STDOUT_FILENO, text); }

}  // namespace platform
