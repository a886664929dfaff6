#pragma once

#include <any>
#include <optional>
#include <string>
#include <vector>

#include "framework/Framework.h"
#include "platform/base/Delegate.h"
#include "platform/base/OrderedMap.h"

namespace KavriFramework {

namespace MessageType {
inline constexpr const char* Net_MessageTestOne = "Net_MessageTestOne";
inline constexpr const char* Net_MessageTestTwo = "Net_MessageTestTwo";
inline constexpr const char* GAMESCENE_CHANGECOMPLETE = "GAMESCENE_CHANGECOMPLETE";
inline constexpr const char* Debug_ShowDebugPanel = "SRShowDebugPanel";
inline constexpr const char* Debug_IsTriggerEnabled = "SRIsTriggerEnabled";
}  // namespace MessageType

/// A named message. Its values are read as exactly the type that they were given as, but for string literals and views,
/// which become `std::string`. Reading another type is logged; reading what is absent is not.
class Message {
public:
    Message(std::string name, std::any sender, std::any content = {}, std::vector<std::any> params = {});
    /// Copies everything but `Params`.
    Message(const Message& other);
    Message(Message&&) = default;

    /// Dispatches it through the message center.
    void Send() const;

    template <class T>
    std::optional<T> GetParamSafeAt(int index) const {
        const bool isPresent = index >= 0 && index < std::ssize(Params);
        return isPresent ? Read<T>(Params[static_cast<std::size_t>(index)], index) : std::nullopt;
    }

    template <class T>
    bool TryGetParamAt(int index, T& param) const {
        return Assign(GetParamSafeAt<T>(index), param);
    }

    template <class T>
    bool TryGetContent(T& content) const {
        return Assign(Read<T>(Content, std::nullopt), content);
    }

    template <class T>
    T GetContentSafe() const {
        return Read<T>(Content, std::nullopt).value_or(T());
    }

    /// The data table. Reading a missing key of a const message gives an empty value.
    std::any operator[](const std::string& key) const;
    std::any& operator[](const std::string& key) { return dicDatas[key]; }
    void Add(const std::string& key, std::any value);
    void Remove(const std::string& key) { dicDatas.erase(key); }
    auto begin() const { return dicDatas.begin(); }
    auto end() const { return dicDatas.end(); }

    std::string Name;
    std::any Sender;
    std::any Content;
    std::vector<std::any> Params;

private:
    template <class T>
    std::optional<T> Read(const std::any& value, std::optional<int> paramIndex) const {
        if (const T* held = std::any_cast<T>(&value)) return *held;
        if (value.has_value()) LogWrongType(typeid(T), value.type(), paramIndex);
        return std::nullopt;
    }

    template <class T>
    static bool Assign(std::optional<T> value, T& target) {
        target = value.value_or(T());
        return value.has_value();
    }

    void LogWrongType(const std::type_info& wanted, const std::type_info& held, std::optional<int> paramIndex) const;

    OrderedMap<std::string, std::any> dicDatas;
};

using MessageEvent = Delegate<void(const Message&)>;

}  // namespace KavriFramework
