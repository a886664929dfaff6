/*
 * Turns the game ranking query into a typed call: the four filters become GET parameters, sent to
 * the environment's API host with no extra headers.
 */
#include "framework/server/KavriServerAPI.h"

namespace KavriFramework {

void KavriServerAPI::GetGameRank(KavriHttp::Completion onCompleteCallback, const std::string& game,
                                 const std::string& type, const std::string& range, const std::string& periodType) {
    KavriHttp::Instance()->GetRequestByKavriEnv(
        "/v2/api/game/rank", std::move(onCompleteCallback),
        {{"game", game}, {"type", type}, {"range", range}, {"periodType", periodType}});
}

}  // namespace KavriFramework
