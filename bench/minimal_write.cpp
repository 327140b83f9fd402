// The floor for a whole run of `capitalise`: a program of the same link mode
// that writes the same 50 bytes with one write and does nothing else.
#include <unistd.h>

int main() {
    static const char text[] = "Тюленева Инга Мстиславовна";
    const ssize_t written = ::write(STDOUT_FILENO, text, sizeof text - 1);
    return written == static_cast<ssize_t>(sizeof text - 1) ? 0 : 1;
}
