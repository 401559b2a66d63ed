#pragma once

#include <cstdio>
#include <cstdlib>

// A broken promise of the code under test: say which and abort, so libFuzzer keeps the input.
#define ZEPHRAKON_FUZZ_CHECK(condition, what)                                                                          \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "fuzz check failed at %s:%d: %s\n", __FILE__, __LINE__, what);                        \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)
