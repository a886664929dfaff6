/*
 * Builds named messages, hands them to the message center and keeps their keyed data. Sender,
 * content, parameters and values given to `Add` all pass through one conversion, so that text is
 * owned by the message and can be read as `std::string`.
 */
#include "framework/messaging/Message.h"

#include "framework/extensions/DebugManager.h"
#include "framework/messaging/MessageCenter.h"
#include "platform/base/Log.h"

namespace KavriFramework {
namespace {

// An `any` matches by exact type, so a stored `const char*` would not be found by a read of
// `std::string`, and a view could outlive its characters. A null `const char*` or a `nullptr`
// becomes an empty value, which reads as absent and not as a wrong type.
std::any OwningText(std::any value) {
    if (const auto* literal = std::any_cast<const char*>(&value)) return *literal ? std::string(*literal) : std::any();
    if (const auto* view = std::any_cast<std::string_view>(&value)) return std::string(*view);
    return value.type() == typeid(nullptr) ? std::any() : std::move(value);
}

}  // namespace

Message::Message(std::string name, std::any sender, std::any content, std::vector<std::any> params)
    : Name(std::move(name)),
      Sender(OwningText(std::move(sender))),
      Content(OwningText(std::move(content))),
      Params(std::move(params)) {
    for (std::any& param : Params) param = OwningText(std::move(param));
}

// In a copy every parameter index is out of range, so `GetParamSafeAt` gives `nullopt` without a
// log.
Message::Message(const Message& other)
    : Name(other.Name), Sender(other.Sender), Content(other.Content), dicDatas(other.dicDatas) {}

void Message::Send() const {
    if (const auto center = MessageCenter::Instance()) center->DoMessageDispatcher(*this);
}

std::any Message::operator[](const std::string& key) const {
    const auto found = dicDatas.find(key);
    return found != dicDatas.end() ? found->second : std::any();
}

void Message::Add(const std::string& key, std::any value) {
    dicDatas[key] = OwningText(std::move(value));
}

// Called by `Read` only when a value is present. With an index the text reads like `Param int at
// 2`, without one like `Content int`.
void Message::LogWrongType(const std::type_info& wanted, const std::type_info& held,
                           std::optional<int> paramIndex) const {
    const std::string what = paramIndex ? fmt::format("Param {} at {}", ShortTypeName(wanted), *paramIndex)
                                        : "Content " + ShortTypeName(wanted);
    DebugManager::LogError(fmt::format("Get {} Message {} exception: the value is a {}\n{}", Name, what,
                                       QualifiedTypeName(held), Log::StackTrace()));
}

}  // namespace KavriFramework
