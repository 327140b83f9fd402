// Capitalises a text of the given number of bytes and prints it, so that a
// test can run the program's own code out of memory: `oom_driver BYTES`.
#include <cstdlib>
#include <string>

#include "program.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        return 64;
    }
    const std::string text(static_cast<std::size_t>(std::strtoull(argv[1], nullptr, 10)), 'a');
    platform::print(НачатьСПрописной(text));
    return 0;
}
