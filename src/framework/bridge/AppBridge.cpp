/*
 * Carries the outgoing half of the bridge and creates its single component on first use. A frame
 * becomes text in `Send`, is logged as its disclosure allows, and reaches the host through
 * `InnerCallApp`, which drops it while `_isEnable` is false. That flag starts out false, so
 * `Init(true)` has to come before anything can be sent. Calls back into the game take the other
 * path, through the root's run-once queue.
 */
#include "framework/bridge/AppBridge.h"

#include <fmt/format.h>

#include "framework/analytics/EventReportManager.h"
#include "framework/extensions/EncryptTool.h"
#include "framework/tree/TreeNodeRoot.h"
#include "platform/base/Guard.h"
#include "platform/base/Log.h"
#include "platform/base/PerModule.h"
#include "platform/base/Random.h"
#include "platform/base/Runtime.h"

namespace KavriFramework {

using namespace Kiln;

namespace {

constexpr std::size_t kRequestIdLength = 16;
constexpr int kLoadStateReady = 1;

PerModule<Ref<AppBridge>> _instance;

}  // namespace

Ref<AppBridge> AppBridge::Instance() {
    if (!*_instance) {
        const Ref<SceneObject> object = SceneObject::Create("AppBridge");
        object->MakePersistent();
        *_instance = object->AddComponent<AppBridge>();
    }
    return *_instance;
}

void AppBridge::Init(bool isEnable) {
    // Stored before the early return, so later calls can still switch sending on or off, and
    // before `LoadFinish`, whose message would otherwise be dropped at the gate in `InnerCallApp`.
    _isEnable = isEnable;
    if (_isInit) return;
    LoadFinish(kLoadStateReady);
    _isInit = true;
}

void AppBridge::OnDestroy() {
    _httpRequestCompleteCallback.clear();
}

std::string AppBridge::GenerateRequestUuid() {
    return Random::GuidDigits().substr(0, kRequestIdLength);
}

std::string AppBridge::ToBase64Str(std::string_view originStr) {
    return EncryptTool::GetBase64Encode(originStr, true);
}

std::string AppBridge::FromBase64StrToStr(std::string_view str) {
    return EncryptTool::GetBase64Decode(str);
}

std::string AppBridge::FromBase64StrToByteArray(std::string_view str) {
    return EncryptTool::GetBase64DecodeByteArray(str);
}

void AppBridge::InnerCallApp(const std::string& callback, const std::string& jsonStr) {
    if (!_isEnable) return;
    // A failing host call is logged as an excerpt, while the error slot gets the whole message
    // from the queue. The request's own completion slot is not touched here.
    Guard([&] { Runtime::CallHost(callback, jsonStr); },
          [&](const Failure& failure) {
              Log::Error(
                  fmt::format("Exception:{}: {}\n{}", failure.type, Strings::Excerpt(failure.message), failure.stack));
              Queue(&AppBridge::OnBridgeErrorCallBack, failure.message);
          });
}

void AppBridge::Send(std::string_view methodName, const Json& frame, Disclosure disclosure) {
    const std::string text = DumpJson(frame);
    AppBridgeLog(methodName, text, disclosure);
    InnerCallApp(text);
}

void AppBridge::InvokeAndClearEvent(Action act) {
    TreeNodeRoot::AddCallRunOnceEventInMainThread(std::move(act));
}

void AppBridge::AppBridgeLog(std::string_view methodName, const std::string& jsonStr, Disclosure disclosure) {
    // A credential leaves only its method name in the log, with an empty text. Logged texts stop
    // at the log; only Reported ones go on to the reporter.
    const std::string shown = disclosure == Disclosure::Credential ? std::string() : Strings::Excerpt(jsonStr);
    Log::Info(fmt::format("<Kiln App Bridge Log>      methodName: {}     jsonStr: {}", methodName, shown));
    if (disclosure != Disclosure::Reported) return;
    // A long message is reported as its excerpt, which is no JSON object and so travels as {"details": text}.
    if (const auto reporter = EventReportManager::Instance()) reporter->ReportLog(shown, false);
}

}  // namespace KavriFramework
