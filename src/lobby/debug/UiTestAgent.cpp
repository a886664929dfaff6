/*
 * Answers the host's "Inspect" with a description from Inspector; for another method it returns
 * false and sends nothing.
 */
#include "lobby/debug/UiTestAgent.h"

#include "platform/base/Runtime.h"
#include "platform/engine/scene/Inspector.h"

namespace AssetsLobbyCoreApp {

bool UiTestAgent::OnHostCall(const std::string& method, const std::string& /*text*/) {
    if (method != "Inspect") return false;
    Runtime::CallHost("inspection", Inspector::Describe(true));
    return true;
}

}  // namespace AssetsLobbyCoreApp
