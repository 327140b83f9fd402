// Fatal failures of the run time: a report on standard error, then exit 2.
#pragma once

#include <cstddef>

namespace platform::fatal {

// Reports that `request` bytes could not be allocated and ends the process
// with status 2. Never returns; writes nothing to standard output.
[[noreturn]] void out_of_memory(std::size_t request) noexcept;

// True once a fatal report has begun; interrupts then let it finish.
bool in_progress() noexcept;

}  // namespace platform::fatal
