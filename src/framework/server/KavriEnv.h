#pragma once

#include <boost/describe/enum.hpp>
#include <string>
#include <string_view>

/// The addresses and signing key of each server environment, from the settings file (see docs/network.md). A look-up
/// whose setting is missing throws `std::runtime_error` naming it. Any thread.
namespace KavriFramework::KavriEnv {

enum class KavriEnvType { DEV = 0, TEST, NEW_DEV, NEW_TEST, LITE_TEST, SMALL_DEV, SMALL_TEST, AUDIT, Release };

// GoogleTest has a macro of the same name as one of the environments.
#pragma push_macro("TEST")
#undef TEST
BOOST_DESCRIBE_ENUM(KavriEnvType, DEV, TEST, NEW_DEV, NEW_TEST, LITE_TEST, SMALL_DEV, SMALL_TEST, AUDIT, Release)
#pragma pop_macro("TEST")

/// A name in any letter case, or a decimal number as the value itself. Any other text gives `Release`.
KavriEnvType GetKavriEnvType(std::string_view envStr);

/// The release key for `AUDIT` and `Release`, the test key for every other value.
std::string GetKavriSignKey(KavriEnvType type);
std::string GetKavriSignKey(std::string_view envStr);

// An environment without an entry of its own gets that of `Release`. No address ends in a slash.
std::string GetKavriServerHost(KavriEnvType type);
std::string GetKavriServerHost(std::string_view envStr);
std::string GetKavriServerWebHost(KavriEnvType type);
std::string GetKavriServerWebHost(std::string_view envStr);
std::string GetKavriLoginApiRequest(KavriEnvType type);
std::string GetCDNHost(KavriEnvType type);
std::string GetEventTrackApiHost(KavriEnvType type);
/// Empty but for `DEV`, `TEST` and `AUDIT`.
std::string GetGameWebApiHost(KavriEnvType type);

/// Empty for an environment that has none.
std::string GetEnvShortName(KavriEnvType type);
std::string GetEnvShortName(std::string_view envStr);

/// Puts the short name in place of "{0}".
std::string FormatUrl(std::string_view url, KavriEnvType type);
std::string FormatUrl(std::string_view url, std::string_view envStr);

}  // namespace KavriFramework::KavriEnv

namespace KavriFramework {
using KavriEnv::KavriEnvType;
}
