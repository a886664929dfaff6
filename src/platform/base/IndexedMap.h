#pragma once

#include <algorithm>
#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace Kiln {

/// A keyed hash of a text, with a key drawn once for the process, so that outside data cannot choose keys that all
/// land in one slot. The same text hashes alike for the life of the process.
std::size_t HashKeyText(std::string_view text) noexcept;

/// The object type of `Json`: members in the order of insertion, found through a hash index, so that building an
/// object of n members costs O(n) and a look-up O(1). Small objects, the usual case, are searched in order and carry no
/// index. Inserting a key that is present keeps its place and its value; `operator[]` and the parser then replace
/// the value, so a text that repeats a key keeps the first place and the last value. Erasing moves the members after
/// it and rebuilds the index. As with any vector, inserting may move every member.
///
/// The template's shape is the one that nlohmann's `basic_json` asks of an object type; the comparison type is unused.
template <class Key, class Value, class IgnoredLess = std::less<>,
          class Allocator = std::allocator<std::pair<const Key, Value>>>
class IndexedMap {
    using Container = std::vector<std::pair<const Key, Value>, Allocator>;

    template <class Text>
    static constexpr bool IsKeyText = std::convertible_to<const Text&, std::string_view>;

public:
    using key_type = Key;
    using mapped_type = Value;
    using value_type = typename Container::value_type;
    using allocator_type = Allocator;
    using size_type = typename Container::size_type;
    using difference_type = typename Container::difference_type;
    using reference = value_type&;
    using const_reference = const value_type&;
    using iterator = typename Container::iterator;
    using const_iterator = typename Container::const_iterator;
    /// Transparent, so that `basic_json` looks members up by any text without making a key first.
    using key_compare = std::equal_to<>;

    IndexedMap() = default;
    explicit IndexedMap(const Allocator& allocator) : items(allocator) {}
    template <std::input_iterator Iterator>
    IndexedMap(Iterator first, Iterator last, const Allocator& allocator = Allocator()) : items(allocator) {
        insert(first, last);
    }
    IndexedMap(std::initializer_list<value_type> initial, const Allocator& allocator = Allocator()) : items(allocator) {
        insert(initial.begin(), initial.end());
    }

    iterator begin() noexcept { return items.begin(); }
    iterator end() noexcept { return items.end(); }
    const_iterator begin() const noexcept { return items.begin(); }
    const_iterator end() const noexcept { return items.end(); }
    const_iterator cbegin() const noexcept { return items.cbegin(); }
    const_iterator cend() const noexcept { return items.cend(); }

    bool empty() const noexcept { return items.empty(); }
    size_type size() const noexcept { return items.size(); }
    size_type max_size() const noexcept { return std::min<size_type>(items.max_size(), kMostMembers); }

    void clear() noexcept {
        items.clear();
        slots = {};
    }

    template <class Text>
        requires IsKeyText<Text>
    iterator find(const Text& key) {
        const std::optional<std::size_t> at = PositionOf(key);
        return at ? begin() + static_cast<difference_type>(*at) : end();
    }
    template <class Text>
        requires IsKeyText<Text>
    const_iterator find(const Text& key) const {
        const std::optional<std::size_t> at = PositionOf(key);
        return at ? begin() + static_cast<difference_type>(*at) : end();
    }
    template <class Text>
        requires IsKeyText<Text>
    size_type count(const Text& key) const {
        return PositionOf(key) ? 1 : 0;
    }
    template <class Text>
        requires IsKeyText<Text>
    bool contains(const Text& key) const {
        return PositionOf(key).has_value();
    }

    /// Makes the value from `arguments` only when the key is new.
    template <class Text, class... Arguments>
        requires IsKeyText<Text>
    std::pair<iterator, bool> emplace(Text&& key, Arguments&&... arguments) {
        const std::string_view text(key);
        const std::uint32_t hash = slots.empty() ? 0 : HashOf(text);
        if (const std::optional<std::size_t> at = slots.empty() ? PositionOf(text) : PositionOf(text, hash)) {
            return {begin() + static_cast<difference_type>(*at), false};
        }
        if (items.size() >= kMostMembers) throw std::length_error("an object has too many members");
        items.emplace_back(std::piecewise_construct, std::forward_as_tuple(std::forward<Text>(key)),
                           std::forward_as_tuple(std::forward<Arguments>(arguments)...));
        try {
            IndexLast(hash);
        } catch (...) {
            items.pop_back();
            throw;
        }
        return {std::prev(end()), true};
    }

    std::pair<iterator, bool> insert(const value_type& member) { return emplace(member.first, member.second); }
    std::pair<iterator, bool> insert(value_type&& member) { return emplace(member.first, std::move(member.second)); }
    template <std::input_iterator Iterator>
    void insert(Iterator first, Iterator last) {
        for (; first != last; ++first) emplace(first->first, first->second);
    }

    template <class Text>
        requires IsKeyText<Text>
    Value& operator[](Text&& key) {
        return emplace(std::forward<Text>(key)).first->second;
    }
    template <class Text>
        requires IsKeyText<Text>
    const Value& operator[](const Text& key) const {
        return at(key);
    }

    template <class Text>
        requires IsKeyText<Text>
    Value& at(const Text& key) {
        return Found(find(key), end())->second;
    }
    template <class Text>
        requires IsKeyText<Text>
    const Value& at(const Text& key) const {
        return Found(find(key), end())->second;
    }

    template <class Text>
        requires IsKeyText<Text>
    size_type erase(const Text& key) {
        const iterator found = find(key);
        if (found == end()) return 0;
        erase(found);
        return 1;
    }
    iterator erase(iterator position) { return erase(position, std::next(position)); }
    iterator erase(iterator first, iterator last) {
        const difference_type offset = first - begin();
        const difference_type count = last - first;
        if (count == 0) return first;
        // The keys are constant, so the members after the gap are made anew in place rather than assigned.
        for (iterator to = first; to + count != end(); ++to) {
            std::destroy_at(std::addressof(*to));
            std::construct_at(std::addressof(*to), std::move(*(to + count)));
        }
        for (difference_type removed = 0; removed < count; ++removed) items.pop_back();
        Reindex();
        return begin() + offset;
    }

    void swap(IndexedMap& other) noexcept {
        items.swap(other.items);
        slots.swap(other.slots);
    }

    friend void swap(IndexedMap& left, IndexedMap& right) noexcept { left.swap(right); }
    friend bool operator==(const IndexedMap& left, const IndexedMap& right) { return left.items == right.items; }
    friend auto operator<=>(const IndexedMap& left, const IndexedMap& right) { return left.items <=> right.items; }

private:
    /// Objects up to this size are searched member by member, which is quicker than hashing.
    static constexpr std::size_t kScannedMost = 8;
    /// Positions are kept in 32 bits; no outside text comes near this.
    static constexpr std::size_t kMostMembers = UINT32_MAX - 1;

    template <class Iterator>
    static Iterator Found(Iterator found, Iterator end) {
        if (found == end) throw std::out_of_range("key not found");
        return found;
    }

    /// A member's place in the index: its position plus one (0 for a free slot) and the low half of its key's hash,
    /// which both chooses the slot and spares comparing keys that merely share a slot.
    struct Slot {
        std::uint32_t position = 0;
        std::uint32_t hash = 0;
    };

    std::size_t Mask() const { return slots.size() - 1; }

    static std::uint32_t HashOf(std::string_view key) { return static_cast<std::uint32_t>(HashKeyText(key)); }

    std::optional<std::size_t> PositionOf(std::string_view key) const {
        if (slots.empty()) {
            for (std::size_t at = 0; at < items.size(); ++at) {
                if (std::string_view(items[at].first) == key) return at;
            }
            return std::nullopt;
        }
        return PositionOf(key, HashOf(key));
    }

    std::optional<std::size_t> PositionOf(std::string_view key, std::uint32_t hash) const {
        for (std::size_t slot = hash & Mask(); slots[slot].position != 0; slot = (slot + 1) & Mask()) {
            const std::size_t at = slots[slot].position - 1;
            if (slots[slot].hash == hash && std::string_view(items[at].first) == key) return at;
        }
        return std::nullopt;
    }

    /// Keeps the index at most half full, so that a search ends after a probe or two.
    void IndexLast(std::uint32_t hash) {
        if (items.size() <= kScannedMost) return;
        if (slots.empty()) return Reindex();
        Place(items.size() - 1, hash);
        if (2 * items.size() > slots.size()) Grow();
    }

    void Reindex() {
        if (items.size() <= kScannedMost) {
            slots = {};
            return;
        }
        slots.assign(CapacityFor(items.size()), Slot());
        for (std::size_t at = 0; at < items.size(); ++at) Place(at, HashOf(items[at].first));
    }

    /// Moves the entries to a larger index without hashing their keys again.
    void Grow() {
        std::vector<Slot> old = std::exchange(slots, std::vector<Slot>(CapacityFor(items.size())));
        for (const Slot& entry : old) {
            if (entry.position != 0) Place(entry.position - 1, entry.hash);
        }
    }

    static std::size_t CapacityFor(std::size_t members) {
        std::size_t capacity = 4 * kScannedMost;
        while (capacity < 4 * members) capacity *= 2;
        return capacity;
    }

    void Place(std::size_t at, std::uint32_t hash) {
        std::size_t slot = hash & Mask();
        while (slots[slot].position != 0) slot = (slot + 1) & Mask();
        slots[slot] = {static_cast<std::uint32_t>(at + 1), hash};
    }

    Container items;
    /// Empty while the object is small, else a power of two of entries.
    std::vector<Slot> slots;
};

}  // namespace Kiln
