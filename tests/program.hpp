// The program's own code, for tests and benchmarks: its entry is renamed so
// that the including program can have its own main.
#pragma once

#define main capitalise_main
#include "main.cpp"
#undef main
