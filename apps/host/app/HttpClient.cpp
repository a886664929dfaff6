#include "host/app/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace KilnHost {
namespace {

constexpr std::size_t kLargestBody = 16 << 20;

std::size_t AppendBody(char* bytes, std::size_t, std::size_t count, void* user) {
    auto& body = *static_cast<std::string*>(user);
    if (body.size() + count > kLargestBody) return 0;
    body.append(bytes, count);
    return count;
}

bool BreaksLine(const std::string& text) {
    return text.find_first_of("\r\n") != std::string::npos;
}

}  // namespace

struct HttpClient::Transfer {
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers{nullptr, &curl_slist_free_all};
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy{curl_easy_init(), &curl_easy_cleanup};
    double deadline = 0;
    bool hasEnded = false;
    HttpResult result;
    Handler done;
};

HttpClient::HttpClient(std::string caFile, std::function<double()> now)
    : caFile(std::move(caFile)), now(std::move(now)) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi = curl_multi_init();
}

HttpClient::~HttpClient() {
    for (Transfer& transfer : transfers) curl_multi_remove_handle(multi, transfer.easy.get());
    transfers.clear();
    curl_multi_cleanup(multi);
    curl_global_cleanup();
}

void HttpClient::Send(const HttpRequest& request, Handler done) {
    Transfer& transfer = transfers.emplace_back();
    transfer.done = std::move(done);
    transfer.deadline = now() + kTimeOutSeconds;
    if (BreaksLine(request.method) || std::ranges::any_of(request.headers, BreaksLine)) {
        return End(transfer, "a header holds a line break");
    }

    curl_slist* headers = curl_slist_append(nullptr, "Expect:");
    for (const std::string& header : request.headers) headers = curl_slist_append(headers, header.c_str());
    transfer.headers.reset(headers);

    CURL* easy = transfer.easy.get();
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "127.0.0.1,localhost");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &AppendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer.result.body);
    if (!caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, caFile.c_str());
    if (request.method != "GET") curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
    curl_multi_add_handle(multi, easy);
    hasFreshTransfer = true;
}

bool HttpClient::Poll() {
    if (transfers.empty()) return false;
    int readySockets = 0;
    int running = 0;
    curl_multi_wait(multi, nullptr, 0, 0, &readySockets);
    curl_multi_perform(multi, &running);
    bool progressed = std::exchange(hasFreshTransfer, false) || readySockets > 0;

    int queued = 0;
    while (const CURLMsg* message = curl_multi_info_read(multi, &queued)) {
        const auto ended =
            std::ranges::find(transfers, message->easy_handle, [](const Transfer& t) { return t.easy.get(); });
        End(*ended, message->data.result == CURLE_OK ? "" : curl_easy_strerror(message->data.result));
        progressed = true;
    }
    return progressed;
}

void HttpClient::Deliver() {
    std::list<Transfer> ended;
    for (auto next = transfers.begin(); next != transfers.end();) {
        const auto transfer = next++;
        if (!transfer->hasEnded && now() >= transfer->deadline) End(*transfer, "the request timed out");
        if (transfer->hasEnded) ended.splice(ended.end(), transfers, transfer);
    }
    for (const Transfer& transfer : ended) transfer.done(transfer.result);
}

void HttpClient::End(Transfer& transfer, std::string error) {
    if (error.empty()) curl_easy_getinfo(transfer.easy.get(), CURLINFO_RESPONSE_CODE, &transfer.result.status);
    curl_multi_remove_handle(multi, transfer.easy.get());
    transfer.result.error = std::move(error);
    transfer.hasEnded = true;
}

std::string HttpClient::Escape(const std::string& text) {
    const std::unique_ptr<char, decltype(&curl_free)> escaped(
        curl_easy_escape(nullptr, text.c_str(), static_cast<int>(text.size())), &curl_free);
    return escaped.get();
}

}  // namespace KilnHost
