// A property that must hold for every input: when it does not, the input is
// a finding, so the run stops with a message (libFuzzer then keeps the input
// as a crash file, and the replay test fails on it). Unlike assert it stays
// on in release builds.
#pragma once

#include <cstdio>
#include <cstdlib>

#define FUZZ_FAIL(message)                                                             \
  do {                                                                                 \
    std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, message); \
    std::abort();                                                                      \
  } while (false)

#define FUZZ_CHECK(condition)                \
  do {                                       \
    if (!(condition)) FUZZ_FAIL(#condition); \
  } while (false)
