/*
 * Turns the host's JSON start text into a DB_BridgeInfo and makes the form of that text that logs
 * show. ParseStartText collects the fields through small helpers that throw JsonError when a
 * required one is absent or unusable, so a caller gets a filled record or an exception.
 * RedactStartText answers malformed text with its size instead.
 */
#include "lobby/launch/DB_BridgeInfo.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "framework/extensions/EncryptTool.h"
#include "platform/base/JsonRecord.h"

namespace AssetsLobbyCoreApp {
namespace {

// The reference points into start, which must outlive it. A key with a null value counts as
// missing.
const Json& Required(const Json& start, std::string_view key) {
    const Json* member = JsonRead::Member(start, key);
    if (!member || JsonRead::IsNull(*member)) throw JsonError(fmt::format("the start text has no \"{}\"", key));
    return *member;
}

EnumGameCode GameOf(const Json& start) {
    const auto game = ParseGameCode(JsonRead::Text(Required(start, "name")));
    if (!game) throw JsonError("the start text names no known game");
    return *game;
}

int UserOf(const std::string& token) {
    // The user id is the first comma-separated field of the decoded token: "1024,abc" gives 1024.
    const auto user = Strings::ParseInt(Strings::Split(EncryptTool::GetBase64Decode(token), ',').front());
    if (!user) throw JsonError("the token holds no user id");
    return *user;
}

std::string ExtraOf(const Json& start) {
    const Json* extra = JsonRead::Member(start, "extra");
    if (!extra || extra->is_null()) return {};
    // Text is passed on as it is, without JSON quotes; another kind of value, such as an object,
    // becomes its JSON text.
    return extra->is_string() ? JsonRead::Text(*extra) : DumpJson(*extra);
}

}  // namespace

DB_BridgeInfo ParseStartText(std::string_view text) {
    const Json start = ParseJson(text);
    JsonRead::RequireObject(start);

    DB_BridgeInfo info;
    info.EnumGameCode = GameOf(start);
    info.EnumLanguage = static_cast<EnumLanguage>(FromJson<int>(Required(start, "languageSettings")));
    info.AppEnvType = KavriEnv::GetKavriEnvType(JsonRead::Text(Required(start, "environment")));
    info.UserToken = JsonRead::Text(Required(start, "token"));
    info.UserId = UserOf(info.UserToken);
    info.Extra = ExtraOf(start);
    return info;
}

std::string RedactStartText(std::string_view text) {
    std::optional<Json> start = TryParseJson(text);
    if (!start || !start->is_object()) return fmt::format("<unreadable text of {} bytes>", text.size());
    for (auto member = start->begin(); member != start->end(); ++member) {
        // Keys that differ only in case are separate JSON members, so the loop goes on after a hit
        // and blanks "Token" as well as "token".
        if (Strings::EqualsIgnoringCase(member.key(), "token")) member.value() = "";
    }
    return Strings::Excerpt(DumpJson(*start));
}

}  // namespace AssetsLobbyCoreApp
