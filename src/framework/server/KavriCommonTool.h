#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <variant>

#include "framework/Framework.h"
#include "framework/server/KavriEnv.h"
#include "platform/base/OrderedMap.h"

namespace KavriFramework {

/// A request parameter's value: nothing, a boolean, a number or a text. Through the host it keeps its JSON type.
struct HttpParamValue {
    HttpParamValue() = default;
    HttpParamValue(std::nullptr_t) {}
    HttpParamValue(std::same_as<bool> auto flag) : value(flag) {}
    HttpParamValue(std::signed_integral auto number) : value(static_cast<std::int64_t>(number)) {}
    template <std::unsigned_integral T>
        requires(!std::same_as<T, bool>)
    HttpParamValue(T number) : value(static_cast<std::uint64_t>(number)) {}
    HttpParamValue(float number);
    HttpParamValue(double number) : value(number) {}
    HttpParamValue(std::string text) : value(std::move(text)) {}
    HttpParamValue(std::string_view text) : value(std::string(text)) {}
    HttpParamValue(const char* text) : value(std::string(text)) {}

    /// As it is signed and sent: "True" or "False", decimal digits, and "" for nothing.
    std::string ToString() const;

    std::variant<std::nullptr_t, bool, std::int64_t, std::uint64_t, double, std::string> value;
};

using HttpParams = OrderedMap<std::string, HttpParamValue>;

/// Signs requests to the app server. `serverTimespan` is in seconds since 1970. An empty table is never signed.
namespace KavriCommonTool {

std::string GetHttpParamSignStr(const HttpParams& paramDic, std::int64_t serverTimespan, KavriEnvType env);

/// Adds "_sign" and "_time". Throws `std::invalid_argument` for a table that holds either already.
void AppendSignParamToForm(HttpParams& paramDic, std::int64_t serverTimespan, KavriEnvType env);

/// Signs the table and gives it as a query. Nothing is escaped: the server expects that.
std::string GetHttpGetParamStr(HttpParams& paramDic, std::int64_t serverTimespan, KavriEnvType env);

}  // namespace KavriCommonTool
}  // namespace KavriFramework
