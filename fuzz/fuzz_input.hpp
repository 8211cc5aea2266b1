// Splitting a fuzzer's bytes into words: NUL separates them, so any argument vector is reachable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace fuzz {

inline std::vector<std::string> splitWords(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> words(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      words.emplace_back();
    } else {
      words.back() += static_cast<char>(data[i]);
    }
  }
  return words;
}

// Aborts with `what` when `condition` is false; libFuzzer then keeps the input as a crash.
inline void require(bool condition, const char* what) {
  if (!condition) {
    // Standard error is unbuffered: the line is out before the trap ends the process.
    std::fprintf(stderr, "invariant broken: %s\n", what);
    __builtin_trap();
  }
}

} // namespace fuzz
