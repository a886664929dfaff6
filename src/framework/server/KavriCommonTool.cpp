#include "framework/server/KavriCommonTool.h"

#include <algorithm>

#include "framework/extensions/DebugManager.h"
#include "framework/extensions/EncryptTool.h"

namespace KavriFramework {
namespace {

std::vector<std::string> PairTexts(const HttpParams& paramDic) {
    std::vector<std::string> texts;
    for (const auto& [key, value] : paramDic) texts.push_back(key + "=" + value.ToString());
    return texts;
}

}  // namespace

// By way of its shortest text, so that 0.1f does not become 0.10000000149011612.
HttpParamValue::HttpParamValue(float number) : value(Strings::ParseDouble(fmt::to_string(number)).value_or(number)) {}

std::string HttpParamValue::ToString() const {
    return std::visit(
        []<class T>(const T& held) {
            if constexpr (std::is_null_pointer_v<T>) {
                return std::string();
            } else {
                return ToLogText(held);
            }
        },
        value);
}

std::string KavriCommonTool::GetHttpParamSignStr(const HttpParams& paramDic, std::int64_t serverTimespan,
                                                 KavriEnvType env) {
    if (paramDic.empty()) return {};
    std::vector<std::string> pairs = PairTexts(paramDic);
    std::ranges::sort(pairs);
    return EncryptTool::GetMd5Encrypt(
        fmt::format("{}|{}|{}", Strings::Join(pairs, "&"), serverTimespan, KavriEnv::GetKavriSignKey(env)));
}

void KavriCommonTool::AppendSignParamToForm(HttpParams& paramDic, std::int64_t serverTimespan, KavriEnvType env) {
    if (paramDic.empty()) return;
    if (paramDic.contains("_sign") || paramDic.contains("_time"))
        throw std::invalid_argument("the parameters are signed already");
    std::string signature = GetHttpParamSignStr(paramDic, serverTimespan, env);
    paramDic["_sign"] = std::move(signature);
    paramDic["_time"] = serverTimespan;
}

std::string KavriCommonTool::GetHttpGetParamStr(HttpParams& paramDic, std::int64_t serverTimespan, KavriEnvType env) {
    AppendSignParamToForm(paramDic, serverTimespan, env);
    return Strings::Join(PairTexts(paramDic), "&");
}

}  // namespace KavriFramework
