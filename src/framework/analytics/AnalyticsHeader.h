#pragma once

#include <boost/describe.hpp>
#include <optional>
#include <string>

namespace KavriFramework {

/// What heads the envelopes of both analytics channels.
struct AnalyticsHeader {
    /// With the app's fields absent.
    static AnalyticsHeader OfThisDevice(std::string service);

    std::optional<std::string> clientOs;
    std::optional<std::string> clientOsVersion;
    std::optional<std::string> clientModel;
    std::optional<std::string> service;
    std::optional<std::string> appName;
    std::optional<std::string> appVersion;
    std::optional<std::string> deviceId;
    std::optional<std::string> environment;

    /// The fields by name, followed by the text of the events.
    std::string Describe(const std::string& events) const;
};
BOOST_DESCRIBE_STRUCT(AnalyticsHeader, (),
                      (clientOs, clientOsVersion, clientModel, service, appName, appVersion, deviceId, environment))

}  // namespace KavriFramework
