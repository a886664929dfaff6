#pragma once

#include "sandbox/Messages.h"

namespace KilnSandbox {

class Database;

/// The "_sign" that the app server expects for these parameters (without "_sign" and "_time") at `time`.
std::string SignatureOf(const Pairs& parameters, std::string_view time, std::string_view key);

/// Base64 in the URL-safe alphabet, without padding.
std::string ToBase64Url(const std::string& plain);

/// The server's secrets: made at random on first use and kept in the database, so tokens survive a restart.
class Credentials {
public:
    explicit Credentials(Database& database);

    /// Base64url of the user id, a comma and that user's secret.
    std::string TokenFor(UserId user) const;
    /// Takes either Base64 alphabet, padded or not.
    std::optional<UserId> UserOf(std::string_view token) const;
    /// Whether "_sign" fits the other parameters. One host stands for all environments, so either key will do.
    bool IsSigned(const Pairs& parameters) const;

    const std::string testKey;
    const std::string releaseKey;

private:
    std::string PlainToken(UserId user) const;

    const std::string tokenKey;
};

}  // namespace KilnSandbox
