#include "sandbox/services/Accounts.h"

#include "sandbox/Database.h"

namespace KilnSandbox {
namespace {

constexpr std::int64_t kLargestAmount = 1'000'000'000;

void CheckAmount(std::int64_t amount) {
    if (amount < 0 || amount > kLargestAmount) throw ApiError(kBadParameter, "amount out of range");
}

/// The client takes any successful body for a token, so a refusal has to be an HTTP error.
Response LogIn(const Context& context, const Request& request) {
    try {
        const UserId user = request.Integer("userId");
        if (user >= 0) return {.body = context.TokenFor(user)};
        return {.status = 400, .body = "userId must not be negative"};
    } catch (const ApiError& error) {
        return {.status = 400, .body = error.what()};
    }
}

}  // namespace

Accounts::Accounts(Context& context) : database(context.GetDatabase()) {
    database.Script("CREATE TABLE IF NOT EXISTS wallets (user INTEGER PRIMARY KEY, gold INTEGER NOT NULL)");
    context.Route("/test/api/login", [&context](const Request& request) { return LogIn(context, request); });
    context.Api("/api/user/wallet", [this](const Request& request) { return Json{{"gold", Gold(request.user)}}; });
    context.Api("/api/user/recharge", [this](const Request& request) {
        return Json{{"gold", Credit(request.user, request.Integer("amount"))}};
    });
}

std::int64_t Accounts::Gold(UserId user) {
    const auto row = database.Row("SELECT gold FROM wallets WHERE user = ?", user);
    return row ? row->at("gold").get<std::int64_t>() : kStartingGold;
}

std::int64_t Accounts::Credit(UserId user, std::int64_t amount) {
    CheckAmount(amount);
    return Store(user, Gold(user) + amount);
}

std::int64_t Accounts::Debit(UserId user, std::int64_t amount) {
    CheckAmount(amount);
    const std::int64_t gold = Gold(user);
    if (gold < amount) throw ApiError(kNotEnoughGold, "not enough gold");
    return Store(user, gold - amount);
}

std::int64_t Accounts::Store(UserId user, std::int64_t gold) {
    database.Run("INSERT OR REPLACE INTO wallets VALUES (?, ?)", user, gold);
    return gold;
}

}  // namespace KilnSandbox
