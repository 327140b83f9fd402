// The program's own code, compiled on its own as in the program, so that the
// benchmark calls the very НачатьСПрописной that `capitalise` runs.
#include "program.hpp"
