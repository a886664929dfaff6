#include "framework/extensions/RandomTool.h"

#include <numeric>

#include "platform/base/Random.h"

namespace KavriFramework::RandomTool {

std::vector<int> GetNoRepeatNumList(int min, int maxExclusive, int numCount) {
    const int size = std::max(maxExclusive - min, 0);
    const int count = std::clamp(numCount, 0, size);
    std::vector<int> pool(size);
    std::iota(pool.begin(), pool.end(), min);
    for (int i = 0; i < count; ++i) std::swap(pool[i], pool[Kiln::Random::Range(i, size)]);
    pool.resize(count);
    return pool;
}

}  // namespace KavriFramework::RandomTool
