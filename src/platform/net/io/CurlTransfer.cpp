// One exchange as a curl easy handle: its options, its heads, its redirects and the count of its body.

#include "platform/net/io/CurlTransfer.h"

#include <fmt/format.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cstdlib>

#include "platform/base/Log.h"
#include "platform/base/Strings.h"
#include "platform/net/Url.h"

namespace Kiln {

namespace {

constexpr int kMostRedirects = 10;
/// What the bodies of a request's redirects may take together, on top of its final body's limit, whatever that limit
/// is. They are thrown away, and a real one is a few hundred bytes of HTML.
constexpr std::uint64_t kMostRedirectBodyBytes = 16 << 10;
/// What the heads of every hop may take together, interim replies and trailers included: curl's limit on one head,
/// which a real one of a few hundred bytes never nears.
constexpr std::uint64_t kMostHeadBytes = 300 << 10;
constexpr long kReceiveBufferBytes = 256 << 10;
/// The longest trailer line that curl takes. A longer one ends the transfer with curl's own error, as if memory had run
/// out (`IsCurlsTrailerLimit`).
constexpr std::size_t kLongestTrailerBytes = 4 << 10;

/// An address that is not fetched is refused as an unreachable host is, so that callers retry and report it alike,
/// with this one line. Its path may name a local file, and is not repeated.
void LogRefusedScheme(std::string_view scheme) {
    Log::Warning(fmt::format("Refused an address of the scheme \"{}\"", Strings::Excerpt(scheme)));
}

/// Why a request cannot be sent; empty when it can. Header values may be secrets and are never quoted.
std::string FaultOf(const HttpRequest& request, const std::optional<Url>& url) {
    if (!url) return "Malformed URL";
    if (!IsValidHeader(request.method, "")) return "Illegal request method";
    for (const auto& [name, value] : request.headers) {
        if (!IsValidHeader(name, value)) return "Illegal character in header " + EncodeUrlComponent(name);
    }
    return {};
}

HttpEnding EndingOf(CURLcode code) {
    switch (code) {
        case CURLE_OK: return HttpEnding::Completed;
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_PEER_FAILED_VERIFICATION: return HttpEnding::Refused;
        case CURLE_UNSUPPORTED_PROTOCOL: return HttpEnding::Refused;
        case CURLE_URL_MALFORMAT: return HttpEnding::Invalid;
        case CURLE_OPERATION_TIMEDOUT: return HttpEnding::ConnectTimedOut;
        default: return HttpEnding::Broken;
    }
}

/// How curl (7.88.1) ends a chunked body whose trailer line passes `kLongestTrailerBytes`.
bool IsCurlsTrailerLimit(CURLcode code, std::string_view error) {
    return code == CURLE_RECV_ERROR && error == "Out of memory in chunked-encoding";
}

bool IsRedirectStatus(long code) {
    return code == 301 || code == 302 || code == 303 || code == 307 || code == 308;
}

/// Whether a request's header would tell how its body is framed. Curl frames every body itself, from the body that it
/// sends, so that no header announces one that is not sent: a server would wait for it, as on the GET that a 303 makes
/// of a POST, or read the next request on the connection as its rest.
bool FramesABody(std::string_view name) {
    return Strings::EqualsIgnoringCase(name, "Content-Length") ||
           Strings::EqualsIgnoringCase(name, "Transfer-Encoding");
}

std::optional<std::string> FieldOf(const HttpFields& fields, std::string_view name) {
    const auto match =
        std::ranges::find_if(fields, [&](const auto& field) { return Strings::EqualsIgnoringCase(field.first, name); });
    return match == fields.end() ? std::nullopt : std::optional(match->second);
}

std::optional<std::uint64_t> AnnouncedLength(const HttpFields& fields) {
    const std::optional<std::string> length = FieldOf(fields, "Content-Length");
    return length ? std::optional(std::strtoull(length->c_str(), nullptr, 10)) : std::nullopt;
}

/// `location` made absolute against `base`, as curl itself resolves it; nothing when it cannot be. Bytes that may not
/// stand in a URL are percent-encoded. Any scheme will do.
std::optional<std::string> Resolved(const std::string& base, const std::string& location) {
    const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), curl_url_cleanup);
    constexpr unsigned kAnyScheme = CURLU_NON_SUPPORT_SCHEME | CURLU_ALLOW_SPACE;
    if (!url || curl_url_set(url.get(), CURLUPART_URL, base.c_str(), kAnyScheme) != CURLUE_OK ||
        curl_url_set(url.get(), CURLUPART_URL, location.c_str(), kAnyScheme | CURLU_URLENCODE) != CURLUE_OK)
        return std::nullopt;
    char* text = nullptr;
    if (curl_url_get(url.get(), CURLUPART_URL, &text, 0) != CURLUE_OK) return std::nullopt;
    const std::unique_ptr<char, decltype(&curl_free)> owned(text, curl_free);
    return std::string(text);
}

}  // namespace

bool CurlEngine::Transfer::Prepare(const std::filesystem::path& extraCaFile) {
    const std::optional<Url> url = Url::Parse(Request().url);
    if (std::string fault = FaultOf(Request(), url); !fault.empty()) {
        End(HttpEnding::Invalid, std::move(fault));
        return false;
    }
    if (!IsFetchedScheme(url->scheme)) {
        LogRefusedScheme(url->scheme);
        isRefusedTarget = true;
        End(HttpEnding::Refused,
            fmt::format("Only http and https addresses are fetched, not {}", Strings::Excerpt(url->scheme)));
        return false;
    }
    if (curl_easy_setopt(Handle(), CURLOPT_PROTOCOLS_STR, "http,https") != CURLE_OK) {
        Log::Error("Cannot limit the schemes that a transfer fetches: nothing is fetched");
        End(HttpEnding::Refused, "The schemes that a transfer fetches cannot be limited");
        return false;
    }
    origin = url->GetOrigin();
    address = EncodeIllegalUrlBytes(Request().url);
    method = Request().method;
    sendsBody = !Request().body.empty() || method == "POST" || method == "PUT";
    SetAddress();
    SetMethodAndBody();
    SetHeaders();
    SetTrust(extraCaFile);
    SetCallbacks();
    return true;
}

bool CurlEngine::Transfer::Finish(CURLcode code) {
    if (failure.empty() && IsCurlsTrailerLimit(code, curlError)) FailAsTrailerTooLong();
    if (!failure.empty()) {
        End(failureEnding, std::move(failure));
    } else if (code == CURLE_OK && nextAddress) {
        FollowRedirect();
        return true;
    } else if (code == CURLE_OK) {
        PublishHead();
        // The status line is the server's own text.
        End(HttpEnding::Completed, IsSuccessStatus() ? "" : Strings::Excerpt(statusLine));
    } else {
        End(EndingOf(code), curlError[0] != '\0' ? curlError : curl_easy_strerror(code));
    }
    return false;
}

template <class Value>
void CurlEngine::Transfer::Set(CURLoption option, Value value) {
    curl_easy_setopt(Handle(), option, value);
}

void CurlEngine::Transfer::SetAddress() {
    Set(CURLOPT_URL, address.c_str());
    Set(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    const std::string host = Url::Parse(address).value_or(Url{}).host;
    const bool isLoopback = host == "127.0.0.1" || host == "::1" || Strings::EqualsIgnoringCase(host, "localhost");
    // Without a proxy of its own, curl takes the one that the environment names.
    Set(CURLOPT_PROXY, isLoopback ? "" : static_cast<const char*>(nullptr));
}

void CurlEngine::Transfer::SetMethodAndBody() {
    if (method == "HEAD") return Set(CURLOPT_NOBODY, 1L);
    if (sendsBody) {
        Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(Request().body.size()));
        Set(CURLOPT_POSTFIELDS, Request().body.data());
    } else {
        Set(CURLOPT_HTTPGET, 1L);
    }
    const bool isCustom = method != (sendsBody ? "POST" : "GET");
    Set(CURLOPT_CUSTOMREQUEST, isCustom ? method.c_str() : static_cast<const char*>(nullptr));
}

void CurlEngine::Transfer::SetHeaders() {
    curl_slist* list = nullptr;
    for (const auto& [name, value] : Request().headers) {
        if (!FramesABody(name))
            list = curl_slist_append(list, (value.empty() ? name + ";" : name + ": " + value).c_str());
    }
    // A bare name stops curl from adding that header of its own accord.
    for (const char* unwanted : {"Content-Type:", "Expect:"}) list = curl_slist_append(list, unwanted);
    headerList.reset(list);
    Set(CURLOPT_HTTPHEADER, list);
}

void CurlEngine::Transfer::SetTrust(const std::filesystem::path& extraCaFile) {
    if (extraCaFile.empty()) return;
    Set(CURLOPT_CAINFO, extraCaFile.c_str());
    Set(CURLOPT_CAPATH, X509_get_default_cert_dir());
}

void CurlEngine::Transfer::SetCallbacks() {
    Set(CURLOPT_NOSIGNAL, 1L);
    Set(CURLOPT_ERRORBUFFER, curlError);
    Set(CURLOPT_BUFFERSIZE, kReceiveBufferBytes);
    Set(CURLOPT_NOPROGRESS, 0L);
    for (const CURLoption data : {CURLOPT_HEADERDATA, CURLOPT_WRITEDATA, CURLOPT_XFERINFODATA, CURLOPT_PREREQDATA})
        Set(data, this);
    Set(
        CURLOPT_HEADERFUNCTION, +[](char* bytes, std::size_t, std::size_t count, void* self) {
            return static_cast<Transfer*>(self)->OnHeaderLine({bytes, count}) ? count : 0;
        });
    Set(
        CURLOPT_WRITEFUNCTION, +[](char* bytes, std::size_t, std::size_t count, void* self) {
            return static_cast<Transfer*>(self)->OnBody({bytes, count}) ? count : 0;
        });
    Set(
        CURLOPT_XFERINFOFUNCTION, +[](void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded) {
            HttpExchange& shared = *static_cast<Transfer*>(self)->exchange;
            const std::lock_guard lock(shared.mutex);
            shared.progress.uploadedBytes = static_cast<std::uint64_t>(uploaded);
            return 0;
        });
    Set(
        CURLOPT_PREREQFUNCTION, +[](void* self, char*, char*, int, int) {
            static_cast<Transfer*>(self)->OnConnected();
            return CURL_PREREQFUNC_OK;
        });
}

void CurlEngine::Transfer::OnConnected() {
    const std::lock_guard lock(exchange->mutex);
    exchange->progress.isConnected = true;
}

bool CurlEngine::Transfer::OnHeaderLine(std::string_view raw) {
    headBytes += raw.size();
    if (headBytes > kMostHeadBytes) {
        FailAsHeadsTooLong();
        return false;
    }
    const std::string_view line = Strings::Trim(raw);
    if (line.starts_with("HTTP/")) {
        statusLine = line;
        headers.clear();
        isInHead = true;
    } else if (!isInHead) {
        // A trailer, after a chunked body: it only counts.
    } else if (const std::size_t colon = line.find(':'); colon != std::string_view::npos) {
        headers.emplace_back(line.substr(0, colon), Strings::Trim(line.substr(colon + 1)));
    } else if (line.empty()) {
        isInHead = false;
        OnHeadEnd();
    }
    return failure.empty();
}

void CurlEngine::Transfer::OnHeadEnd() {
    const long code = ResponseCode();
    if (code < 200) return;
    if (const std::optional<std::string> target = RedirectTarget(code)) return BeginRedirect(*target, code);
    PublishHead();
}

std::optional<std::string> CurlEngine::Transfer::RedirectTarget(long code) const {
    const std::optional<std::string> location = IsRedirectStatus(code) ? FieldOf(headers, "Location") : std::nullopt;
    if (!location || location->empty()) return std::nullopt;
    std::optional<std::string> target = Resolved(address, *location);
    return target && Url::Parse(*target) ? target : std::nullopt;
}

void CurlEngine::Transfer::BeginRedirect(const std::string& target, long code) {
    if (++redirects > kMostRedirects) return Fail(fmt::format("Gave up after {} redirects", kMostRedirects));
    const Url next = Url::Parse(target).value_or(Url{});
    if (!IsFetchedScheme(next.scheme) || IsDowngrade(Url::Parse(address).value_or(Url{}), next)) {
        LogRefusedScheme(next.scheme);
        return FailAsRefusedTarget(
            fmt::format("A redirect to an address of the scheme {} is not followed", Strings::Excerpt(next.scheme)));
    }
    // A login token in a header, or a form with a password, is for the server that it was sent to.
    const bool carriesBody = sendsBody && !DropsBody(code);
    if (next.GetOrigin() != origin && (!Request().headers.empty() || carriesBody)) {
        return FailAsRefusedTarget(
            fmt::format("Refused to follow a redirect to another origin with the request's own {}",
                        Request().headers.empty() ? "body" : "headers"));
    }
    nextAddress = target;
    redirectStatus = code;
    RefuseIfAnnouncedTooLong(AnnouncedLength(headers));
}

bool CurlEngine::Transfer::DropsBody(long code) const {
    return method != "HEAD" && (code == 303 || ((code == 301 || code == 302) && method == "POST"));
}

void CurlEngine::Transfer::FollowRedirect() {
    if (DropsBody(redirectStatus)) {
        method = "GET";
        sendsBody = false;
    }
    address = *std::exchange(nextAddress, std::nullopt);
    SetAddress();
    SetMethodAndBody();
}

long CurlEngine::Transfer::ResponseCode() const {
    long code = 0;
    curl_easy_getinfo(Handle(), CURLINFO_RESPONSE_CODE, &code);
    return code;
}

std::string CurlEngine::Transfer::ReasonPhrase() const {
    const std::size_t blank = statusLine.find(' ', statusLine.find(' ') + 1);
    return blank == std::string::npos ? "" : statusLine.substr(blank + 1);
}

void CurlEngine::Transfer::PublishHead() {
    if (status != 0) return;
    status = static_cast<int>(ResponseCode());
    bodyStart = receivedBytes;
    const std::optional<std::uint64_t> expected = AnnouncedLength(headers);
    RefuseIfAnnouncedTooLong(expected);

    const std::lock_guard lock(exchange->mutex);
    exchange->progress.status = status;
    exchange->progress.expectedBytes = expected;
    exchange->result = HttpResult{.status = status, .reason = ReasonPhrase(), .headers = std::move(headers)};
}

std::uint64_t CurlEngine::Transfer::MostReceivedBytes() const {
    return IsRedirectHop() ? kMostRedirectBodyBytes : bodyStart + Request().maxBodyBytes;
}

void CurlEngine::Transfer::RefuseIfAnnouncedTooLong(std::optional<std::uint64_t> announced) {
    if (announced && method != "HEAD" && *announced > MostReceivedBytes() - receivedBytes) FailAsTooLong();
}

void CurlEngine::Transfer::FailAsTooLong() {
    isTooLong = true;
    Fail(IsRedirectHop() ? fmt::format("A redirect's body is longer than the {} bytes allowed", MostReceivedBytes())
                         : fmt::format("The reply is longer than the {} bytes allowed", Request().maxBodyBytes));
}

void CurlEngine::Transfer::FailAsHeadsTooLong() {
    isTooLong = true;
    Fail(fmt::format("The heads of the reply and its redirects are longer than the {} bytes allowed", kMostHeadBytes));
}

void CurlEngine::Transfer::FailAsTrailerTooLong() {
    isTooLong = true;
    Fail(fmt::format("A trailer of the reply is longer than the {} bytes allowed", kLongestTrailerBytes));
}

void CurlEngine::Transfer::FailAsRefusedTarget(std::string why) {
    isRefusedTarget = true;
    Fail(std::move(why), HttpEnding::Refused);
}

void CurlEngine::Transfer::Fail(std::string why, HttpEnding ending) {
    failure = std::move(why);
    failureEnding = ending;
}

bool CurlEngine::Transfer::OnBody(std::string_view piece) {
    try {
        if (!IsRedirectHop()) PublishHead();
        if (!failure.empty()) return false;
        if (receivedBytes + piece.size() > MostReceivedBytes()) {
            FailAsTooLong();
            return false;
        }
        receivedBytes += piece.size();
        if (IsRedirectHop()) return true;

        const bool isForSink = Request().sink && IsSuccessStatus();
        if (isForSink) Request().sink(piece);
        const std::lock_guard lock(exchange->mutex);
        exchange->progress.downloadedBytes = receivedBytes - bodyStart;
        if (!isForSink) exchange->result.body += piece;
        return true;
    } catch (const std::exception& error) {
        Fail(error.what());
        return false;
    }
}

void CurlEngine::Transfer::End(HttpEnding ending, std::string error) {
    {
        const std::lock_guard lock(exchange->mutex);
        exchange->result.ending = ending;
        exchange->result.error = std::move(error);
        exchange->result.isTooLong = isTooLong && ending == HttpEnding::Broken;
        exchange->result.isRefusedTarget = isRefusedTarget && ending == HttpEnding::Refused;
    }
    onFinished();
}

}  // namespace Kiln
