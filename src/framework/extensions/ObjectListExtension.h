#pragma once

#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

#include "framework/extensions/DebugManager.h"
#include "framework/extensions/NullTest.h"

/// Functions on lists (vectors, deques) that may hold dead entries. A read outside the list gives the item type's
/// default, walks skip items that test as null, and a callback that throws is logged without ending its walk.
/// `ConvertToType` and `FindTypeAllSafe` are in ValueConversion.h.
namespace KavriFramework::ObjectListExtension {

template <class List>
int GetCountSafe(const List& list) {
    if constexpr (requires { list->size(); })
        return list ? static_cast<int>(list->size()) : 0;
    else
        return static_cast<int>(list.size());
}

/// Takes a list, or an optional or pointer to one.
template <class List>
bool IsNullOrEmpty(const List& list) {
    return GetCountSafe(list) == 0;
}

template <class List>
typename List::value_type GetItem(const List& list, int index) {
    return index >= 0 && index < std::ssize(list) ? list[static_cast<size_t>(index)] : typename List::value_type{};
}

template <class List>
auto GetFirstItem(const List& list) {
    return GetItem(list, 0);
}

template <class List>
auto GetLastItem(const List& list) {
    return GetItem(list, GetCountSafe(list) - 1);
}

template <class List>
typename List::value_type GetFirstItemNotNull(const List& list) {
    const auto found = std::ranges::find_if(list, [](const auto& item) { return !IsNull(item); });
    return found == list.end() ? typename List::value_type{} : *found;
}

template <class List>
int GetNotNullItemCount(const List& list) {
    return static_cast<int>(std::ranges::count_if(list, [](const auto& item) { return !IsNull(item); }));
}

template <class List>
bool RemoveLastItem(List& list) {
    if (list.empty()) return false;
    list.pop_back();
    return true;
}

template <class List>
void RemoveAllNullItem(List& list) {
    erase_if(list, [](const auto& item) { return IsNull(item); });
}

/// Removes the first equal item; false when there is none.
template <class List>
bool RemoveItem(List& list, const typename List::value_type& item) {
    const auto found = std::find(list.begin(), list.end(), item);
    if (found == list.end()) return false;
    list.erase(found);
    return true;
}

template <class List>
void RemoveOtherListItem(List& list, List removeList) {
    for (const auto& item : removeList) RemoveItem(list, item);
}

template <class List>
void MoveItemToFirst(List& list, typename List::value_type item) {
    if (RemoveItem(list, item)) list.insert(list.begin(), std::move(item));
}

template <class List>
void MoveItemToLast(List& list, typename List::value_type item) {
    if (RemoveItem(list, item)) list.push_back(std::move(item));
}

/// Puts `itemMove` right after `itemNow`, whether or not it was in the list. Nothing happens without `itemNow`.
template <class List>
void MoveToItemNext(List& list, typename List::value_type itemNow, typename List::value_type itemMove) {
    if (std::find(list.begin(), list.end(), itemNow) == list.end()) return;
    RemoveItem(list, itemMove);
    const auto now = std::find(list.begin(), list.end(), itemNow);
    list.insert(now == list.end() ? list.begin() : now + 1, std::move(itemMove));
}

template <class List>
void ReplaceItem(List& list, const typename List::value_type& itemOld, typename List::value_type itemNew) {
    if (const auto found = std::find(list.begin(), list.end(), itemOld); found != list.end())
        *found = std::move(itemNew);
}

/// Nothing for an empty list, or when the predicate throws.
template <class List, class Predicate>
std::optional<List> FindAllSafe(const List& list, Predicate&& predicate) {
    List found;
    const auto collect = [&] { std::ranges::copy_if(list, std::back_inserter(found), predicate); };
    if (list.empty() || !DebugManager::Guarded("FindAllSafe() error:", collect)) return std::nullopt;
    return found;
}

/// Logs the first pair that differs.
template <class List>
bool IsAllItemEqual(const List& objList, const List& otherList) {
    if (objList.size() != otherList.size()) return false;
    const auto [item, other] = std::mismatch(objList.begin(), objList.end(), otherList.begin());
    if (item == objList.end()) return true;
    DebugManager::Log("IsAllItemEqual() " + QualifiedTypeName(typeid(*item)) + " " + ToLogText(*item) + "与" +
                      ToLogText(*other));
    return false;
}

namespace Detail {

/// Returns whether the walk goes on. The item is copied, since the callback may change the list.
template <bool CanBreak, class List, class Callback>
bool Visit(std::string_view errorPrefix, const List& list, int index, Callback& callback) {
    bool goOn = true;
    DebugManager::Guarded(errorPrefix, [&] {
        auto item = list.at(static_cast<size_t>(index));
        if (IsNull(item)) return;
        const auto call = [&] {
            if constexpr (std::is_invocable_v<Callback&, decltype(item)&, int>)
                return callback(item, index);
            else
                return callback(item);
        };
        if constexpr (CanBreak)
            goOn = call();
        else
            call();
    });
    return goOn;
}

}  // namespace Detail

/// Callbacks take the item, or the item and its index. The range is fixed when the walk begins.
template <class List, class Action>
void DoAllListItem(const List& list, Action&& action, int startIndex = 0, int endCount = -1) {
    if (list.empty()) return;
    if (endCount < 0) endCount = GetCountSafe(list);
    for (int i = startIndex; i < endCount; ++i) Detail::Visit<false>("DoAllListItem() error:", list, i, action);
}

/// Stops when the test returns false. Items appended meanwhile are visited.
template <class List, class Test>
void DoAllListItemEnableBreak(const List& list, Test&& test, int indexStart = 0) {
    for (int i = indexStart; !list.empty() && i < GetCountSafe(list); ++i)
        if (!Detail::Visit<true>("DoAllListItemEnableBreak() error:", list, i, test)) return;
}

template <class List, class Action>
void ReverseDoAllListItem(const List& list, Action&& action, int indexEnd = 0) {
    for (int i = GetCountSafe(list) - 1; i >= std::max(indexEnd, 0); --i)
        Detail::Visit<false>("ReverseDoAllListItem() error:", list, i, action);
}

template <class List, class Test>
void ReverseDoAllListItemEnableBreak(const List& list, Test&& test) {
    for (int i = GetCountSafe(list) - 1; i >= 0; --i)
        if (!Detail::Visit<true>("ReverseDoAllListItemEnableBreak() error:", list, i, test)) return;
}

}  // namespace KavriFramework::ObjectListExtension

namespace KavriFramework::MethodExtension {

template <class List>
void ElementToFirst(List& list, typename List::value_type element) {
    ObjectListExtension::MoveItemToFirst(list, std::move(element));
}

template <class List>
void ElementToLast(List& list, typename List::value_type element) {
    ObjectListExtension::MoveItemToLast(list, std::move(element));
}

}  // namespace KavriFramework::MethodExtension
