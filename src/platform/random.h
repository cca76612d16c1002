#pragma once

#include <cstdint>
#include <random>

namespace platform {

/// Seedable random numbers that come out the same on every standard library.
class Random {
  public:
    explicit Random(std::uint32_t seed = 12345) : gen_(seed) {}
    void Seed(std::uint32_t seed) { gen_.seed(seed); }
    /// A float from `min` to `max`, both ends included.
    float Range(float min, float max);
    /// An integer from `min` to `max - 1`; `min` when the range is empty.
    int Range(int min, int max);

  private:
    std::mt19937 gen_;
};

}  // namespace platform
