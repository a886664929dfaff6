/*
 * Stores the pairs in one vector, in order of first insertion, and finds a key by comparing from
 * the front. The look-ups share `IndexOf`, whose result for an absent key lands on `end()`.
 */
#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

namespace Kiln {

/// A small map that keeps the order of insertion. Look-ups are linear; inserting or erasing moves its elements.
template <class Key, class Value>
class OrderedMap {
public:
    using key_type = Key;
    using mapped_type = Value;
    using value_type = std::pair<Key, Value>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> initial) {
        // A repeated key keeps its first place and takes its last value: {b,1}, {a,2}, {b,3}
        // becomes {b,3}, {a,2}.
        for (const auto& [key, value] : initial) (*this)[key] = value;
    }

    /// Takes `members` in their order without searching them, for a caller that has made their keys distinct.
    static OrderedMap FromDistinct(std::vector<value_type> members) {
        // A repeated key here would stay in the vector: counted and iterated, but out of reach of
        // `find` behind the first.
        OrderedMap map;
        map.items = std::move(members);
        return map;
    }

    Value& operator[](const Key& key) {
        const auto found = find(key);
        // An absent key is added with a default value. The reference holds only until the next
        // insertion or erasure, which may move the elements.
        return found != end() ? found->second : items.emplace_back(key, Value()).second;
    }

    iterator find(const Key& key) { return begin() + IndexOf(key); }
    const_iterator find(const Key& key) const { return begin() + IndexOf(key); }
    bool contains(const Key& key) const { return find(key) != end(); }

    bool erase(const Key& key) {
        const auto found = find(key);
        if (found == end()) return false;
        // Closes the gap by shifting the later pairs, so their order stays.
        items.erase(found);
        return true;
    }

    void clear() { items.clear(); }
    bool empty() const { return items.empty(); }
    std::size_t size() const { return items.size(); }
    iterator begin() { return items.begin(); }
    iterator end() { return items.end(); }
    const_iterator begin() const { return items.begin(); }
    const_iterator end() const { return items.end(); }
    // Compares the vectors, so equal pairs in another order make unequal maps.
    bool operator==(const OrderedMap&) const = default;

private:
    std::ptrdiff_t IndexOf(const Key& key) const {
        std::size_t index = 0;
        while (index < items.size() && !(items[index].first == key)) ++index;
        // With keys a, b, c, looking for c gives 1 + 1 = 2, and looking for d gives 3, the size.
        return static_cast<std::ptrdiff_t>(index);
    }

    std::vector<value_type> items;
};

}  // namespace Kiln
