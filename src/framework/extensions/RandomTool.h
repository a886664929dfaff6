#pragma once

#include <algorithm>
#include <vector>

/// Random picks without repetition, in order of drawing.
namespace KavriFramework::RandomTool {

/// At most as many numbers as the range holds.
std::vector<int> GetNoRepeatNumList(int min, int maxExclusive, int numCount);

/// From the items at those indexes; one outside the list throws.
template <class T>
std::vector<T> GetNoRepeatObjList(const std::vector<T>& objList, int min, int maxExclusive, int numCount) {
    std::vector<T> picked;
    for (const int index : GetNoRepeatNumList(min, maxExclusive, std::min(numCount, static_cast<int>(objList.size()))))
        picked.push_back(objList.at(static_cast<std::size_t>(index)));
    return picked;
}

template <class T>
std::vector<T> GetNoRepeatObjList(const std::vector<T>& objList, int numCount) {
    return GetNoRepeatObjList(objList, 0, static_cast<int>(objList.size()), numCount);
}

}  // namespace KavriFramework::RandomTool
