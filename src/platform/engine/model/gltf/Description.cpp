#include <charconv>
#include <nlohmann/json.hpp>

#include "platform/base/Strings.h"
#include "platform/engine/model/gltf/GltfFile.h"

namespace Kiln::Gltf {
namespace {

constexpr std::size_t kMaxQuotedVersion = 32;

/// The version that this reader implements. A file of a later minor version is read too, as the format asks, unless
/// its `minVersion` says that it needs more.
constexpr std::pair<int, int> kReadVersion{2, 0};

/// Readies the checked description for the parser. The format asks for integers in many places, and a JSON number of
/// a whole value is one however it is written: 1.0 and 10e-1 are 1. The parser takes only those written as integers,
/// so they are rewritten as such. Nothing reads extras and extensions but the scenes' animators, which are taken
/// before, so they are left out: the parser would build a costly tree of each of their values.
void ReadyForParser(nlohmann::json& value) {
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (!IsWholeNumber(number)) return;
        if (number < 0) {
            value = static_cast<std::int64_t>(number);
        } else {
            value = static_cast<std::uint64_t>(number);
        }
    } else if (value.is_object()) {
        for (auto member = value.begin(); member != value.end();) {
            if (IsExtrasOrExtensions(member.key())) {
                member = value.erase(member);
            } else {
                ReadyForParser(*member++);
            }
        }
    } else if (value.is_array()) {
        for (nlohmann::json& item : value) ReadyForParser(item);
    }
}

/// "major.minor", as the format writes versions.
std::optional<std::pair<int, int>> VersionOf(std::string_view text) {
    std::pair<int, int> version;
    const char* const end = text.data() + text.size();
    const auto major = std::from_chars(text.data(), end, version.first);
    if (major.ec != std::errc() || major.ptr == end || *major.ptr != '.' ||
        !std::isdigit(static_cast<unsigned char>(major.ptr[1]))) {
        return std::nullopt;
    }
    const auto minor = std::from_chars(major.ptr + 1, end, version.second);
    if (minor.ec != std::errc() || minor.ptr != end) return std::nullopt;
    return version;
}

/// The asset's member `name`, which it has. The format writes versions as texts, so a number such as 2.0 is refused
/// for being one, not for the version that it might stand for. So is a text that does not begin with a number.
std::string_view VersionText(const nlohmann::json& asset, const char* name) {
    const nlohmann::json& version = asset.at(name);
    if (!version.is_string()) throw ModelError(fmt::format("the model's {} is no text", name));
    const std::string& text = version.get_ref<const std::string&>();
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front()))) {
        throw ModelError(
            fmt::format("the model's {} \"{}\" is no version number", name, Strings::Excerpt(text, kMaxQuotedVersion)));
    }
    return text;
}

void CheckVersion(const nlohmann::json& description) {
    const auto asset = description.find("asset");
    Require(asset != description.end() && asset->is_object() && asset->contains("version"),
            "the model names no glTF version");
    const std::string_view version = VersionText(*asset, "version");
    const auto number = VersionOf(version);
    if (!number || number->first != kReadVersion.first) {
        throw ModelError(
            fmt::format("the model is glTF {}, and only 2.0 is read", Strings::Excerpt(version, kMaxQuotedVersion)));
    }
    if (asset->contains("minVersion")) {
        const std::string_view least = VersionText(*asset, "minVersion");
        const auto needed = VersionOf(least);
        if (!needed || *needed > kReadVersion) {
            throw ModelError(fmt::format("the model needs glTF {}, and only 2.0 is read",
                                         Strings::Excerpt(least, kMaxQuotedVersion)));
        }
    }
}

/// An extension that the model needs is one that this reader lacks, as it implements none.
void CheckExtensionsRequired(const nlohmann::json& description) {
    const auto required = description.find("extensionsRequired");
    if (required == description.end()) return;
    Require(required->is_array() && std::ranges::all_of(*required, &nlohmann::json::is_string),
            "the model's description is invalid: its extensionsRequired are no list of names");
    if (required->empty()) return;
    const std::string& name = required->front().get_ref<const std::string&>();
    Require(!name.empty(), "the model needs an extension whose name is empty");
    throw ModelError("the model needs " + Strings::Excerpt(name, kMaxQuotedName));
}

/// The parser refuses a skin without joints but gives no reason, so they are checked here. The importer reads no
/// skins, so no more of them is.
void CheckSkins(const nlohmann::json& description) {
    for (const nlohmann::json& skin : ListOf(description, "skins")) {
        const auto joints = skin.find("joints");
        Require(joints != skin.end(), "the model's description is invalid: a skin has no joints");
        Require(joints->is_array(), "the model's description is invalid: a skin's joints are no list");
        for (const nlohmann::json& joint : *joints) IndexOf(joint);
    }
}

}  // namespace

const nlohmann::json& ListOf(const nlohmann::json& description, const char* name) {
    static const nlohmann::json kNone = nlohmann::json::array();
    const auto list = description.find(name);
    if (list == description.end()) return kNone;
    if (!list->is_array() || !std::ranges::all_of(*list, &nlohmann::json::is_object)) {
        throw ModelError(fmt::format("the model's description is invalid: its {} are no list of objects", name));
    }
    return *list;
}

int IndexOf(const nlohmann::json& value) {
    Require(value.is_number_integer() && value >= 0 && value <= std::numeric_limits<int>::max(),
            "the model's description is invalid: a reference is no index");
    return value.get<int>();
}

void ReadyDescription(nlohmann::json& description) {
    CheckVersion(description);
    ReadyForParser(description);
    CheckExtensionsRequired(description);
    CheckSkins(description);
}

}  // namespace Kiln::Gltf
