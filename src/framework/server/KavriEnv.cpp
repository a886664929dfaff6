#include "framework/server/KavriEnv.h"

#include "framework/Framework.h"
#include "platform/base/Enums.h"
#include "platform/base/Runtime.h"
#include "platform/base/Strings.h"

namespace KavriFramework::KavriEnv {
namespace {

using enum KavriEnvType;

KavriEnvType KnownOrRelease(KavriEnvType type) {
    return type >= DEV && type <= Release ? type : Release;
}

std::string HostSetting(const std::string& path) {
    std::string host = Settings::RequireText(path);
    host.erase(host.find_last_not_of('/') + 1);
    return host;
}

std::string OwnHost(KavriEnvType type, const std::string& kind) {
    return HostSetting("environments/" + EnumName(KnownOrRelease(type)) + "/" + kind);
}

/// One host for `Release` and one for all the others.
std::string SharedHost(KavriEnvType type, const std::string& kind) {
    return HostSetting(kind + (KnownOrRelease(type) == Release ? "/release" : "/test"));
}

}  // namespace

KavriEnvType GetKavriEnvType(std::string_view envStr) {
    if (const std::optional<int> number = Strings::ParseInt(envStr)) return static_cast<KavriEnvType>(*number);
    return EnumFromName<KavriEnvType>(Strings::ToUpper(Strings::Trim(envStr))).value_or(Release);
}

std::string GetKavriSignKey(KavriEnvType type) {
    return Settings::RequireText(type == AUDIT || type == Release ? "signKeys/release" : "signKeys/test");
}

std::string GetKavriSignKey(std::string_view envStr) {
    return GetKavriSignKey(GetKavriEnvType(envStr));
}

std::string GetKavriServerHost(KavriEnvType type) {
    return OwnHost(type, "apiHost");
}

std::string GetKavriServerHost(std::string_view envStr) {
    return GetKavriServerHost(GetKavriEnvType(envStr));
}

std::string GetKavriServerWebHost(KavriEnvType type) {
    return OwnHost(type, "webHost");
}

std::string GetKavriServerWebHost(std::string_view envStr) {
    return GetKavriServerWebHost(GetKavriEnvType(envStr));
}

std::string GetKavriLoginApiRequest(KavriEnvType type) {
    return GetKavriServerHost(type) + "/test/api/login";
}

std::string GetCDNHost(KavriEnvType type) {
    return SharedHost(type, "contentHosts") + "/Bundles";
}

std::string GetEventTrackApiHost(KavriEnvType type) {
    return SharedHost(type, "analyticsHosts") + "/api/app/event";
}

std::string GetGameWebApiHost(KavriEnvType type) {
    return type == DEV || type == TEST || type == AUDIT ? OwnHost(type, "gameWebApiHost") : "";
}

std::string GetEnvShortName(KavriEnvType type) {
    switch (type) {
        case DEV: return "dev";
        case TEST: return "test";
        case NEW_TEST: return "new-test";
        case LITE_TEST: return "lite-test";
        case SMALL_TEST: return "small-test";
        case AUDIT: return "audit";
        default: return "";
    }
}

std::string GetEnvShortName(std::string_view envStr) {
    return GetEnvShortName(GetKavriEnvType(envStr));
}

std::string FormatUrl(std::string_view url, KavriEnvType type) {
    return Strings::Substitute(url, {GetEnvShortName(type)});
}

std::string FormatUrl(std::string_view url, std::string_view envStr) {
    return FormatUrl(url, GetKavriEnvType(envStr));
}

}  // namespace KavriFramework::KavriEnv
