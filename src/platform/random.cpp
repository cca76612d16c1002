#include "platform/random.h"

namespace platform {

float Random::Range(float min, float max) {
    // Our own mapping rather than std::uniform_real_distribution, whose output differs
    // between standard libraries; dividing by the largest value lets `max` come out.
    double unit = static_cast<double>(gen_()) / static_cast<double>(std::mt19937::max());
    return static_cast<float>(min + (static_cast<double>(max) - min) * unit);
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(gen_() % span));
}

}  // namespace platform
