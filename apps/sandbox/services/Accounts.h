#pragma once

#include "sandbox/Service.h"

namespace KilnSandbox {

/// Logins and each user's one purse of play money, which all games share.
///
/// - "/test/api/login" with "userId": the bare token as text.
/// - "/api/user/wallet": {"gold"}.
/// - "/api/user/recharge" with "amount": adds it and gives {"gold"}.
class Accounts : public Service {
public:
    static constexpr std::int64_t kStartingGold = 10'000;

    explicit Accounts(Context& context);

    std::int64_t Gold(UserId user);
    /// These give the new balance. They throw `ApiError` for a negative amount and for a purse that cannot pay.
    std::int64_t Credit(UserId user, std::int64_t amount);
    std::int64_t Debit(UserId user, std::int64_t amount);

private:
    std::int64_t Store(UserId user, std::int64_t gold);

    Database& database;
};

}  // namespace KilnSandbox
