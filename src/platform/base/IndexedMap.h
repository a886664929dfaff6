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
/// the value, so a text that repeats a key keeps the first place and the last value. Erasing a member of an indexed
/// object leaves a gap in its place, which iteration steps over, a whole run of gaps in one step; once gaps outnumber
/// members they are closed in one pass, so an erase, and a step, cost O(1) amortised in any order. As with a vector,
/// inserting or erasing may move every member.
///
/// The template's shape is the one that nlohmann's `basic_json` asks of an object type; the comparison type is unused.
template <class Key, class Value, class IgnoredLess = std::less<>,
          class Allocator = std::allocator<std::pair<const Key, Value>>>
class IndexedMap {
    using Container = std::vector<std::pair<const Key, Value>, Allocator>;

    template <class Text>
    static constexpr bool IsKeyText = std::convertible_to<const Text&, std::string_view>;

    /// A vector's iterator that steps over the gaps that erasing left.
    template <class Base>
    class Stepper {
    public:
        using iterator_concept = std::bidirectional_iterator_tag;
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = typename Container::value_type;
        using difference_type = typename Container::difference_type;
        using pointer = typename std::iterator_traits<Base>::pointer;
        using reference = typename std::iterator_traits<Base>::reference;

        Stepper() = default;
        /// Implicit, as a vector's iterator becomes its const_iterator.
        template <class Other>
            requires std::convertible_to<Other, Base>
        Stepper(const Stepper<Other>& other) : at(other.at), map(other.map) {}

        reference operator*() const { return *at; }
        pointer operator->() const { return std::addressof(*at); }

        Stepper& operator++() {
            ++at;
            if (map->IsGap(at)) at += map->RunLength(at);
            return *this;
        }
        Stepper operator++(int) {
            Stepper before = *this;
            ++*this;
            return before;
        }
        Stepper& operator--() {
            --at;
            if (map->IsGap(at)) at -= map->RunLength(at);
            return *this;
        }
        Stepper operator--(int) {
            Stepper before = *this;
            --*this;
            return before;
        }

        template <class Other>
        bool operator==(const Stepper<Other>& other) const {
            return at == other.at;
        }

    private:
        friend class IndexedMap;
        template <class>
        friend class Stepper;

        Stepper(Base at, const IndexedMap* map) : at(at), map(map) {}

        Base at{};
        const IndexedMap* map = nullptr;
    };

public:
    using key_type = Key;
    using mapped_type = Value;
    using value_type = typename Container::value_type;
    using allocator_type = Allocator;
    using size_type = typename Container::size_type;
    using difference_type = typename Container::difference_type;
    using reference = value_type&;
    using const_reference = const value_type&;
    using iterator = Stepper<typename Container::iterator>;
    using const_iterator = Stepper<typename Container::const_iterator>;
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
    IndexedMap(const IndexedMap&) = default;
    IndexedMap(IndexedMap&& other) noexcept : items(other.items.get_allocator()) { swap(other); }
    /// The keys are constant, so a copy is made whole and then taken over.
    IndexedMap& operator=(const IndexedMap& other) {
        if (this != &other) IndexedMap(other).swap(*this);
        return *this;
    }
    IndexedMap& operator=(IndexedMap&& other) noexcept {
        IndexedMap(std::move(other)).swap(*this);
        return *this;
    }
    ~IndexedMap() = default;

    iterator begin() noexcept { return At(head); }
    iterator end() noexcept { return At(items.size()); }
    const_iterator begin() const noexcept { return At(head); }
    const_iterator end() const noexcept { return At(items.size()); }
    const_iterator cbegin() const noexcept { return begin(); }
    const_iterator cend() const noexcept { return end(); }

    bool empty() const noexcept { return size() == 0; }
    size_type size() const noexcept { return items.size() - gaps; }
    size_type max_size() const noexcept { return std::min<size_type>(items.max_size(), kMostMembers); }

    void clear() noexcept {
        items.clear();
        slots = {};
        runs = {};
        gaps = 0;
        head = 0;
    }

    template <class Text>
        requires IsKeyText<Text>
    iterator find(const Text& key) {
        return At(PositionOf(key).value_or(items.size()));
    }
    template <class Text>
        requires IsKeyText<Text>
    const_iterator find(const Text& key) const {
        return At(PositionOf(key).value_or(items.size()));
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
            return {At(*at), false};
        }
        if (items.size() >= kMostMembers) throw std::length_error("an object has too many members");
        if (gaps > 0) runs.reserve(items.size() + 1);
        items.emplace_back(std::piecewise_construct, std::forward_as_tuple(std::forward<Text>(key)),
                           std::forward_as_tuple(std::forward<Arguments>(arguments)...));
        try {
            IndexLast(hash);
        } catch (...) {
            items.pop_back();
            throw;
        }
        if (gaps > 0) runs.push_back(kMember);
        return {At(items.size() - 1), true};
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
    /// Gives the member that followed the erased one.
    iterator erase(const_iterator position) { return erase(position, std::next(position)); }
    iterator erase(const_iterator from, const_iterator to) {
        std::size_t next = IndexOf(to);
        if (from == to) return At(next);
        if (slots.empty()) {
            // A small object closes the gap at once, as a vector does.
            const std::size_t start = IndexOf(from);
            MoveDown(next, next - start);
            return At(start);
        }
        // From the back, so that members erased from the end are simply dropped; each step is taken from a member,
        // before it is erased, since a step from a gap would not cross its run whole.
        const_iterator member = to;
        --member;
        for (bool more = true; more;) {
            more = member != from;
            const std::size_t at = IndexOf(member);
            if (more) --member;
            Remove(at);
        }
        DropLastRun();
        if (gaps == 0) {
            runs = {};
            head = 0;
        }
        // Every place before the first member is a gap, so when that member was erased, one run begins at 0.
        if (IsGapAt(head)) head = runs[0] + 1;
        if (2 * gaps > items.size() || items.size() <= kScannedMost) next = CloseGaps(next);
        return At(std::min(next, items.size()));
    }

    void swap(IndexedMap& other) noexcept {
        items.swap(other.items);
        slots.swap(other.slots);
        runs.swap(other.runs);
        std::swap(gaps, other.gaps);
        std::swap(head, other.head);
    }

    friend void swap(IndexedMap& left, IndexedMap& right) noexcept { left.swap(right); }
    friend bool operator==(const IndexedMap& left, const IndexedMap& right) {
        return std::equal(left.begin(), left.end(), right.begin(), right.end());
    }
    friend auto operator<=>(const IndexedMap& left, const IndexedMap& right) {
        return std::lexicographical_compare_three_way(
            left.begin(), left.end(), right.begin(), right.end(),
            [](const value_type& one, const value_type& other) { return one <=> other; });
    }

private:
    /// Objects up to this size are searched member by member, which is quicker than hashing.
    static constexpr std::size_t kScannedMost = 8;
    /// Positions are kept in 32 bits; no outside text comes near this.
    static constexpr std::size_t kMostMembers = UINT32_MAX - 1;
    /// The mark in `runs` of a place that holds a member.
    static constexpr std::uint32_t kMember = UINT32_MAX;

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

    iterator At(std::size_t at) noexcept { return {items.begin() + static_cast<difference_type>(at), this}; }
    const_iterator At(std::size_t at) const noexcept {
        return {items.begin() + static_cast<difference_type>(at), this};
    }
    std::size_t IndexOf(const_iterator member) const { return static_cast<std::size_t>(member.at - items.cbegin()); }

    template <class Base>
    bool IsGap(Base at) const noexcept {
        return IsGapAt(static_cast<std::size_t>(at - items.cbegin()));
    }
    bool IsGapAt(std::size_t at) const noexcept { return gaps > 0 && at < items.size() && runs[at] != kMember; }

    /// The places of the run of gaps that begins or ends at `at`, a step that crosses it whole.
    template <class Base>
    difference_type RunLength(Base at) const noexcept {
        const auto place = static_cast<std::uint32_t>(at - items.cbegin());
        return static_cast<difference_type>(std::max(place, runs[place]) - std::min(place, runs[place])) + 1;
    }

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
        std::vector<std::uint32_t> hashes;
        hashes.reserve(items.size());
        for (const value_type& member : items) hashes.push_back(HashOf(member.first));
        Index(hashes);
    }

    /// Indexes every member, at most half full, by the hashes of their keys in order.
    void Index(const std::vector<std::uint32_t>& hashes) {
        if (items.size() <= kScannedMost) {
            slots = {};
            return;
        }
        slots.assign(CapacityFor(items.size()), Slot());
        for (std::size_t at = 0; at < items.size(); ++at) Place(at, hashes[at]);
    }

    /// Takes the member at `at` out of the index, and drops it when it is the last, else leaves a gap in its place.
    void Remove(std::size_t at) {
        Vacate(SlotOf(at));
        if (at + 1 < items.size()) return MakeGap(at);
        items.pop_back();
        if (gaps > 0) runs.pop_back();
    }

    /// Leaves an empty member in the place of the one at `at`, joined to the runs of gaps on either side.
    void MakeGap(std::size_t at) {
        if (runs.empty()) runs.assign(items.size(), kMember);
        std::destroy_at(std::addressof(items[at]));
        std::construct_at(std::addressof(items[at]));
        const std::size_t first = IsGapAt(at - 1) ? runs[at - 1] : at;
        const std::size_t last = IsGapAt(at + 1) ? runs[at + 1] : at;
        runs[at] = static_cast<std::uint32_t>(first);
        runs[first] = static_cast<std::uint32_t>(last);
        runs[last] = static_cast<std::uint32_t>(first);
        ++gaps;
    }

    /// Drops the run of gaps that erasing the last members may have left at the end.
    void DropLastRun() {
        if (!IsGapAt(items.size() - 1)) return;
        const std::size_t first = runs.back();
        gaps -= items.size() - first;
        while (items.size() > first) items.pop_back();
        runs.resize(first);
    }

    /// Moves the members from `from` on down by `count` places, over those there. The keys are constant, so the
    /// members are made anew in place rather than assigned.
    void MoveDown(std::size_t from, std::size_t count) {
        for (std::size_t to = from - count; to + count < items.size(); ++to) {
            std::destroy_at(std::addressof(items[to]));
            std::construct_at(std::addressof(items[to]), std::move(items[to + count]));
        }
        for (std::size_t removed = 0; removed < count; ++removed) items.pop_back();
    }

    /// Closes every gap in one pass and indexes the members again under the hashes the index holds, so that no key is
    /// hashed again. Gives the new place of the member at `keep`, or of the first after it.
    std::size_t CloseGaps(std::size_t keep) {
        std::vector<std::uint32_t> hashes(items.size());
        for (const Slot& slot : slots) {
            if (slot.position != 0) hashes[slot.position - 1] = slot.hash;
        }
        std::size_t kept = 0;
        std::size_t moved = 0;
        for (std::size_t at = 0; at < items.size(); ++at) {
            if (at == keep) moved = kept;
            if (IsGapAt(at)) continue;
            if (kept != at) {
                std::destroy_at(std::addressof(items[kept]));
                std::construct_at(std::addressof(items[kept]), std::move(items[at]));
                hashes[kept] = hashes[at];
            }
            ++kept;
        }
        if (keep >= items.size()) moved = kept;
        while (items.size() > kept) items.pop_back();
        hashes.resize(kept);
        runs = {};
        gaps = 0;
        head = 0;
        Index(hashes);
        return moved;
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

    /// The slot of the member at `at`, which the index holds.
    std::size_t SlotOf(std::size_t at) const {
        std::size_t slot = HashOf(items[at].first) & Mask();
        while (slots[slot].position != at + 1) slot = (slot + 1) & Mask();
        return slot;
    }

    /// Frees a slot, and moves back into it each later entry of its run that would no longer be found past the free
    /// slot, so that searches still end at the first free one.
    void Vacate(std::size_t slot) {
        std::size_t hole = slot;
        for (std::size_t next = (hole + 1) & Mask(); slots[next].position != 0; next = (next + 1) & Mask()) {
            const std::size_t home = slots[next].hash & Mask();
            if (((next - home) & Mask()) >= ((next - hole) & Mask())) {
                slots[hole] = slots[next];
                hole = next;
            }
        }
        slots[hole] = Slot();
    }

    Container items;
    /// Empty while the object is small, else a power of two of entries. It holds the members, not the gaps.
    std::vector<Slot> slots;
    /// Empty while there are no gaps, else one entry for each place of `items`: `kMember` for a member; for a gap, at
    /// the first place of its run the run's last place, and at the last its first, so that a step crosses the run
    /// whole (the places between hold other positions, never `kMember`). Only an indexed object has gaps, and never in
    /// its last place once an erase returns.
    std::vector<std::uint32_t> runs;
    std::size_t gaps = 0;
    /// The place of the first member.
    std::size_t head = 0;
};

}  // namespace Kiln
