/*
 * Lines requests up by URL and sends the front one of a free line, through the host app or
 * directly over HTTP. The public request methods fill a `RequestData`, `Enqueue` files it, and
 * `ProcessRequestQueue` hands it to `Start`. Replies from both transports end in `Complete`, which
 * frees the line, starts what waits next and then calls the caller's handler. The table of lines
 * is the shared state, and handlers can change it by sending requests of their own. Call
 * `InitData` before the first request, since a free line sends inside the call.
 */
#include "framework/server/KavriHttp.h"

#include "framework/bridge/AppBridge.h"
#include "framework/bridge/BridgeJson.h"
#include "framework/extensions/DebugManager.h"
#include "framework/http/HttpManager.h"
#include "framework/scheduling/ServerTime.h"
#include "framework/tree/TreeNodeRoot.h"
#include "platform/base/Log.h"
#include "platform/net/Url.h"

namespace KavriFramework {
namespace {

constexpr std::string_view kBackgroundLine = "(background) ";

// Stores the value with the type it holds, so a number stays a JSON number, where the direct form
// sends text. An empty key is skipped.
void AddJTokenToJObject(Json& object, const std::string& key, const HttpParamValue& value) {
    if (!key.empty()) std::visit([&](const auto& held) { object[key] = held; }, value.value);
}

}  // namespace

bool KavriHttp::Init(const std::any& parameter) {
    DisposeOrder = EITreeNodeDisposeOrder::KavriHttp;
    return TreeNode::Init(parameter);
}

// From here the root's update event also runs the queue; `Dispose` passes the same object and
// method to take it off again.
bool KavriHttp::Ready() {
    if (const auto root = Root()) root->AddUpdateEvent({this, &KavriHttp::ProcessRequestQueue});
    return TreeNode::Ready();
}

bool KavriHttp::Dispose(bool isForceClearAll) {
    if (const auto root = Root()) root->RemoveUpdateEvent({this, &KavriHttp::ProcessRequestQueue});
    // A request under way survives this, because its reply handler holds a shared pointer to it.
    // When it completes, `SetUrlIsRequest` no longer finds it at the front and leaves the line
    // alone.
    urlToRequestListDic.clear();
    return TreeNode::Dispose(isForceClearAll);
}

// Transport, token and signing environment are read when a request starts, so one that still waits
// goes out with the values set last.
void KavriHttp::InitData(bool isbridge, std::string token, KavriEnv::KavriEnvType envType) {
    IsBridge = isbridge;
    Token = std::move(token);
    KavriEnvType = envType;
}

void KavriHttp::GetRequest(std::string url, Completion onCompleteCallback, HttpParams paramDic, HttpTable headers,
                           std::any unique) {
    // The values follow the member order of `RequestData`, which differs from this method's
    // parameter order; `isBackground` keeps its default of false.
    Enqueue({ERequestType::Get, std::move(url), std::move(headers), std::move(paramDic), std::move(onCompleteCallback),
             std::move(unique)});
}

void KavriHttp::PostFormRequest(std::string url, HttpParams paramDic, Completion onCompleteCallback, HttpTable headers,
                                std::any unique) {
    Enqueue({ERequestType::Post, std::move(url), std::move(headers), std::move(paramDic), std::move(onCompleteCallback),
             std::move(unique)});
}

void KavriHttp::GetRequestInBackground(std::string url, Completion onCompleteCallback, HttpParams paramDic) {
    Enqueue({.type = ERequestType::Get,
             .url = std::move(url),
             .paramDic = std::move(paramDic),
             .onCompleteCallback = std::move(onCompleteCallback),
             .isBackground = true});
}

void KavriHttp::GetRequestByKavriEnv(const std::string& apiPath, Completion onCompleteCallback, HttpParams paramDic,
                                     HttpTable headers, std::any unique, int hostType) {
    if (!apiPath.starts_with('/')) return DebugManager::Log("请检查apiPath参数，不能为空或者非/开头 ...");
    // Hosts have no trailing slash, which is why the path must bring its own. The host is fixed
    // here, at the call, and not when the request is sent.
    const std::string host =
        hostType != 0 ? KavriEnv::GetKavriServerHost(KavriEnvType) : KavriEnv::GetKavriServerWebHost(KavriEnvType);
    GetRequest(host + apiPath, std::move(onCompleteCallback), std::move(paramDic), std::move(headers),
               std::move(unique));
}

// Writes a line for each waiting request, with the values of its parameters but not their keys:
// a=1 and b=2 end the line as "1,2". Null gives an empty text.
std::string KavriHttp::GetUrlsTip(const RequestSameUrls* urls) {
    std::string tip;
    if (!urls) return tip;
    for (const RequestPtr& request : urls->requestDatas) {
        std::vector<std::string> values;
        for (const auto& [key, value] : request->paramDic) values.push_back(value.ToString());
        tip += fmt::format("\n{} {} {} {} {}", request->url, EnumName(request->type),
                           request->onCompleteCallback ? "Completion" : "", ToLogText(request->unique),
                           Strings::Join(values, ","));
    }
    return tip;
}

// Only the table key gets the mark; `request.url` stays as it is for sending. A foreground and a
// background GET to one URL can therefore run at the same time.
std::string KavriHttp::QueueOf(const RequestData& request) {
    return request.isBackground ? std::string(kBackgroundLine) + request.url : request.url;
}

void KavriHttp::Enqueue(RequestData request) {
    if (request.url.empty()) return request.onCompleteCallback(false, "", 0, request.unique);
    // The key has to be built before the next line moves the request away.
    auto& waiting = urlToRequestListDic[QueueOf(request)].requestDatas;
    waiting.push_back(std::make_shared<RequestData>(std::move(request)));
    ProcessRequestQueue();
}

void KavriHttp::ProcessRequestQueue() {
    // By index: a request that cannot start completes at once, and its handler may change the table.
    for (std::ptrdiff_t index = 0; index < std::ssize(urlToRequestListDic); ++index) {
        // The size is read again on each pass, so a line that a handler adds at the end is still
        // reached. `urls` must not be used after `Start`, which can change the table.
        const RequestSameUrls& urls = urlToRequestListDic.begin()[index].second;
        // The copied pointer keeps the request alive while `Start` runs, as completing it pops the
        // deque entry that `front()` refers to.
        if (!urls.isRequest && !urls.requestDatas.empty()) Start(RequestPtr(urls.requestDatas.front()));
    }
}

void KavriHttp::Start(const RequestPtr& request) {
    // Marked before sending, so that a nested `ProcessRequestQueue` cannot start the same request
    // twice.
    SetUrlIsRequest(request, true);
    const bool isSent = DebugManager::Guarded("ProcessRequestQueue() " + request->url + " error:",
                                              [&] { IsBridge ? SendThroughHost(request) : SendDirectly(request); });
    // A send that throws has no reply to wait for, so the request fails here and its line moves
    // on.
    if (!isSent) Complete(request, false, "", 0);
}

HttpTable KavriHttp::GetAllHeaders(const HttpTable& headers) const {
    HttpTable all;
    if (!IsBridge)
        all = {{"authorize-token", Token}, {"App-Version", "3.0.0"}, {"Cli-App-Lang", "zh-TW"}, {"Cli-Os", "web"}};
    // The caller's headers come last and win: an "App-Version" of "4" replaces "3.0.0", while an
    // empty value leaves the default. Through the host, only the caller's headers are passed.
    for (const auto& [name, value] : headers) {
        if (!name.empty() && !value.empty()) all[name] = value;
    }
    return all;
}

std::pair<std::string, std::string> KavriHttp::GetBridgeInfoByUrl(const std::string& url) const {
    if (const std::optional<Url> parsed = Url::Parse(url))
        return {parsed->scheme + "://" + parsed->Authority(), parsed->path};
    DebugManager::LogError(fmt::format("{} GetBridgeHostAndAbsolutePathByUrl() url:{} error:{}\n{}", ToString(),
                                       LoggedAddress(url), "Malformed URL", Log::StackTrace()));
    return {};
}

void KavriHttp::SendThroughHost(const RequestPtr& request) {
    AppBridge::RequestData data{.method = request->type == ERequestType::Get ? "GET" : "POST"};
    std::tie(data.host, data.path) = GetBridgeInfoByUrl(request->url);
    for (const auto& [name, value] : GetAllHeaders(request->headers)) data.header[name] = value;
    for (const auto& [key, value] : request->paramDic) AddJTokenToJObject(data.parameters, key, value);

    // Capturing `request` by value keeps it alive until the reply, even if the table is cleared
    // meanwhile.
    const auto onReply = [this, request](bool success, const std::string&, const std::string& text,
                                         std::int64_t timeMs) { Complete(request, success, text, timeMs); };
    AppBridge::Instance()->HttpRequest(std::move(data), AppBridge::GenerateRequestUuid(), {this, onReply});
}

void KavriHttp::SendDirectly(const RequestPtr& request) {
    // One timestamp and the environment go to whichever helper prepares the parameters below.
    const std::int64_t seconds = ServerTime::Instance()->GetLocalUniversalTimestamp(false);
    const HttpTable headers = GetAllHeaders(request->headers);
    const HttpManager::RequestOptions options{
        .onSuccess = {this, [this, request](const std::string& body) { OnDirectSuccess(request, body); }},
        .onError = {this, [this, request](int, const std::string&) { Complete(request, false, "", 0); }}};

    if (request->type == ERequestType::Get) {
        const std::string query = KavriCommonTool::GetHttpGetParamStr(request->paramDic, seconds, KavriEnvType);
        HttpManager::Instance()->GetRequest(query.empty() ? request->url : request->url + "?" + query, headers,
                                            options);
        return;
    }
    // Changes `paramDic` itself, so it must run before the loop that copies the parameters into
    // the form.
    KavriCommonTool::AppendSignParamToForm(request->paramDic, seconds, KavriEnvType);
    HttpTable form;
    for (const auto& [key, value] : request->paramDic) form[key] = value.ToString();
    HttpManager::Instance()->PostFormRequest(request->url, form, headers, options);
}

void KavriHttp::OnDirectSuccess(const RequestPtr& request, const std::string& body) {
    DebugManager::Log(Strings::Excerpt(body));
    std::string data;
    std::int64_t serverTimeMs = 0;
    // An HTTP success still counts as failed if the envelope cannot be read. `data` is assigned
    // last, so a throw leaves it empty.
    const bool isRead = DebugManager::Guarded("OnDirectSuccess() " + LoggedAddress(request->url) + " error:", [&] {
        const Json envelope = ParseJson(body);
        serverTimeMs = JsonMemberOr<std::int64_t>(envelope, "serverTimeMs");
        data = BridgeJson::MemberText(envelope, "data");
    });
    Complete(request, isRead, data, serverTimeMs);
}

void KavriHttp::Complete(const RequestPtr& request, bool success, const std::string& text, std::int64_t serverTimeMs) {
    // The line is freed first, so a request that the handler makes to the same URL can start at
    // once if nothing else waits.
    SetUrlIsRequest(request, false);
    // Zero stands for no server time. The clock is set before the handler runs, so the handler
    // already sees the new time.
    if (success && serverTimeMs != 0) {
        if (const auto clock = ServerTime::Instance()) clock->RecordServerTimestamp(serverTimeMs, true);
    }
    request->onCompleteCallback(success, text, serverTimeMs, request->unique);
}

void KavriHttp::SetUrlIsRequest(const RequestPtr& request, bool isRequest) {
    // An answer from before a dispose must not end the turn of a newer request to the same URL.
    RequestSameUrls& urls = urlToRequestListDic[QueueOf(*request)];
    // Compares pointers, not contents, so two equal requests to one URL are told apart.
    if (urls.requestDatas.empty() || urls.requestDatas.front() != request) return;
    urls.isRequest = isRequest;
    if (isRequest) return;
    urls.requestDatas.pop_front();
    // Runs after the pop, or the finished request would start again. The guard keeps an error in
    // the next request from costing this one its callback.
    DebugManager::Guarded("SetUrlIsRequest() " + request->url + " error:", [this] { ProcessRequestQueue(); });
}

}  // namespace KavriFramework
