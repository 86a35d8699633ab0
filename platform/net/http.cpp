/*
 * Performs blocking HTTP requests with libcurl while the program's event loop keeps turning.
 * HttpGet and HttpPost call RunOnce up to the allowed number of attempts and stop at the first one
 * not marked as a connection failure. RunOnce drives one transfer in short slices; its callbacks
 * fill the result and note the time of the last activity, from which the loop judges silence.
 * Separate helpers encode query values and hide secret ones in addresses meant for logs.
 */
#include "platform/net/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <mutex>

#include "platform/loop/event_loop.h"

namespace plat {

namespace {

// How long one wait for network activity lasts before the event loop gets its turn again.
constexpr int kPumpSliceMs = 15;

// curl_global_init must come before other libcurl use; call_once lets several threads make their
// first request together.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

using Clock = std::chrono::steady_clock;

// Shared by the callbacks and the loop in RunOnce. After the start only the callbacks move
// lastActivity, so while it equals the start time nothing has arrived.
struct Transfer {
    HttpResult* result;
    size_t maxBody;
    bool tooLarge = false;
    Clock::time_point lastActivity;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    t->lastActivity = Clock::now();
    // Tested before appending, so the body never exceeds the limit: with a limit of 1000 and 900
    // bytes held, a block of 200 is dropped whole and the 900 stay.
    if (t->result->body.size() + n > t->maxBody) {
        t->tooLarge = true;
        return 0; // aborts the transfer
    }
    t->result->body.append(data, n);
    return n;
}

size_t OnHeader(char*, size_t size, size_t count, void* user) {
    static_cast<Transfer*>(user)->lastActivity = Clock::now();
    // The header text is not kept, but any answer other than the full count would abort the
    // transfer.
    return size * count;
}

// Loopback never goes through a proxy, whatever the environment says.
std::string NoProxyList() {
    std::string list = "localhost,127.0.0.1,::1";
    // The option this list is used for overrides the environment's own list, so the entries of
    // both variables are carried over.
    for (const char* name : {"no_proxy", "NO_PROXY"})
        if (const char* v = std::getenv(name); v && *v) {
            list += ',';
            list += v;
        }
    return list;
}

bool IsConnectFailure(CURLcode code, CURL* easy) {
    if (code == CURLE_COULDNT_CONNECT)
        return true;
    if (code != CURLE_OPERATION_TIMEDOUT)
        return false;
    // A time-out can fall before or after the connection was made; a connect time of zero means it
    // never was.
    curl_off_t connected = 0;
    curl_easy_getinfo(easy, CURLINFO_CONNECT_TIME_T, &connected);
    return connected == 0;
}

// The server took the request and closed without a word: a service that went down under it and is started
// again (its keeper holds the port) answers the same request sent once more.
bool IsClosedUnanswered(CURLcode code) {
    return code == CURLE_GOT_NOTHING || code == CURLE_RECV_ERROR || code == CURLE_SEND_ERROR;
}

// One attempt; the event loop runs between slices. Answers the transfer's code. A form makes it a POST.
CURLcode RunOnce(const std::string& url, const std::string* form, const HttpOptions& options,
                 HttpResult& result, bool& connectFailed) {
    // The same result serves all attempts, so what an earlier one left is cleared. The attempt
    // count belongs to the caller.
    result.body.clear();
    result.responded = false;
    result.status = 0;
    result.complete = false;
    connectFailed = false;

    CURL* easy = curl_easy_init();
    CURLM* multi = curl_multi_init();
    if (!easy || !multi) {
        if (easy)
            curl_easy_cleanup(easy);
        if (multi)
            curl_multi_cleanup(multi);
        result.error = "out of memory";
        return CURLE_OUT_OF_MEMORY;
    }
    // The handle keeps plain pointers to transfer and errorText, so both must live until
    // curl_easy_cleanup.
    Transfer transfer{&result, options.maxBodyBytes, false, Clock::now()};
    const std::string noProxy = NoProxyList();
    char errorText[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;
    // Always from the server: no cache on the way may answer.
    headers = curl_slist_append(headers, "Cache-Control: no-cache");
    headers = curl_slist_append(headers, "Pragma: no-cache");

    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect comes back to the caller as its own status, such as 302.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for its time-outs, which would be unsafe with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_NOPROXY, noProxy.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, options.userAgent.c_str());
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(std::max(1, options.connectTimeoutMs)));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
    // Peer and host are always verified; a named file replaces the system's authorities entirely.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    if (!options.caFile.empty()) {
        curl_easy_setopt(easy, CURLOPT_CAINFO, options.caFile.c_str());
        // Cleared so that a built-in directory of authorities does not count beside the named
        // file.
        curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
    }
    if (form != nullptr) {
        // libcurl does not copy the form, so it must outlive the transfer. The explicit size
        // spares it from looking for a terminating zero.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(form->size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, form->data());
    }
    curl_multi_add_handle(multi, easy);

    // Before the first byte the connection may take its own time-out as well.
    const auto receiveLimit = std::chrono::milliseconds(std::max(1, options.receiveTimeoutMs));
    // With the default options this allows 60 seconds of silence before the first byte and 30
    // after it.
    const auto firstLimit = receiveLimit + std::chrono::milliseconds(std::max(1, options.connectTimeoutMs));
    const Clock::time_point start = transfer.lastActivity;
    CURLcode code = CURLE_OK;
    bool timedOut = false;
    bool cancelled = false;
    for (;;) {
        int running = 0;
        curl_multi_perform(multi, &running);
        if (running == 0) {
            int left = 0;
            // The transfer's own code arrives only in this message, which must be read before the
            // handle is removed.
            while (CURLMsg* msg = curl_multi_info_read(multi, &left))
                if (msg->msg == CURLMSG_DONE)
                    code = msg->data.result;
            break;
        }
        // Returns early on network activity, so the slice limits how long messages wait but does
        // not slow the transfer.
        curl_multi_poll(multi, nullptr, 0, kPumpSliceMs, nullptr);
        // Handlers run here and may start a request of their own; each RunOnce has its own handles
        // and Transfer, so the two do not mix.
        if (!TheEventLoop().PumpMessages()) {
            cancelled = true;
            break;
        }
        const auto silent = Clock::now() - transfer.lastActivity;
        if (silent > (transfer.lastActivity == start ? firstLimit : receiveLimit)) {
            timedOut = true;
            break;
        }
    }

    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    result.status = status;
    result.responded = status != 0;
    // The order matters: after a cancel or a time-out the code is still CURLE_OK and would pass
    // for success, and an oversized body would otherwise be reported as a mere write error.
    if (cancelled) {
        result.error = "cancelled: the program is closing";
        code = CURLE_ABORTED_BY_CALLBACK;
    } else if (timedOut) {
        result.error = "no data within the receive time-out";
        code = CURLE_OPERATION_TIMEDOUT;
        // A server that accepted the connection and stayed silent is not a connect failure, so it
        // is not asked again.
        connectFailed = !result.responded && IsConnectFailure(code, easy);
    } else if (transfer.tooLarge) {
        result.error = "response larger than " + std::to_string(options.maxBodyBytes) + " bytes";
    } else if (code != CURLE_OK) {
        result.error = errorText[0] ? errorText : curl_easy_strerror(code);
        // This flag decides on another attempt. A connection lost after a status line arrived does
        // not set it.
        connectFailed = IsConnectFailure(code, easy) || (!result.responded && IsClosedUnanswered(code));
    } else {
        result.complete = true;
    }
    // The handle leaves the multi handle before either is freed, and the header list goes last
    // because the handle refers to it.
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    curl_multi_cleanup(multi);
    curl_slist_free_all(headers);
    return code;
}

bool IsUnreserved(unsigned char c) {
    // Plain ranges instead of isalnum, whose answer depends on the locale.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A query key as a server reads it: %XX decoded, '+' a blank.
std::string DecodeQueryKey(std::string_view key) {
    std::string out;
    for (size_t i = 0; i < key.size(); ++i) {
        // An incomplete or invalid escape stays as written: "p%61ss" becomes "pass" (6 * 16 + 1 is
        // 97, the letter a), while "pa%7" is unchanged.
        if (key[i] == '%' && i + 2 < key.size() && HexValue(key[i + 1]) >= 0 && HexValue(key[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(key[i + 1]) * 16 + HexValue(key[i + 2]));
            i += 2;
        } else {
            out += key[i] == '+' ? ' ' : key[i];
        }
    }
    return out;
}

bool IsSecretKey(std::string_view raw) {
    static constexpr std::string_view kSecret[] = {"pass", "password", "key"};
    const std::string key = DecodeQueryKey(raw);
    for (std::string_view s : kSecret) {
        // Whole keys are compared, so "passage" is not taken for "pass".
        if (s.size() != key.size())
            continue;
        bool same = true;
        for (size_t i = 0; i < s.size() && same; ++i) {
            char c = key[i];
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
            same = c == s[i];
        }
        if (same)
            return true;
    }
    return false;
}

} // namespace

HttpResult HttpGet(const std::string& url, const HttpOptions& options) {
    InitCurlOnce();
    HttpResult result;
    // Two retries allow three attempts, and a negative number still allows one. The result
    // returned is that of the last attempt.
    const int attempts = 1 + std::max(0, options.retries);
    for (int i = 0; i < attempts; ++i) {
        bool connectFailed = false;
        ++result.attempts;
        RunOnce(url, nullptr, options, result, connectFailed);
        if (!connectFailed)
            break;
    }
    return result;
}

HttpResult HttpPost(const std::string& url, const std::string& form, const HttpOptions& options) {
    InitCurlOnce();
    HttpResult result;
    const int attempts = 1 + std::max(0, options.retries);
    for (int i = 0; i < attempts; ++i) {
        bool connectFailed = false;
        ++result.attempts;
        // Passing the form, even an empty one, is what makes RunOnce send a POST.
        RunOnce(url, &form, options, result, connectFailed);
        if (!connectFailed)
            break;
    }
    return result;
}

std::string PercentEncode(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (char ch : value) {
        // On platforms where char is signed, a byte such as 0xC3 would be negative and index
        // outside the digits. As unsigned it gives 12 and 3, so "%C3".
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string MaskUrlSecrets(std::string_view url) {
    const size_t query = url.find('?');
    if (query == std::string_view::npos)
        return std::string(url);
    std::string out(url.substr(0, query + 1));
    size_t pos = query + 1;
    // Position size is allowed, so an address ending in '?' or '&' yields one last empty item and
    // then leaves through the break.
    while (pos <= url.size()) {
        size_t end = url.find_first_of("&#", pos);
        if (end == std::string_view::npos)
            end = url.size();
        const std::string_view item = url.substr(pos, end - pos);
        const size_t eq = item.find('=');
        // An item without '=' has no value to hide and is copied whole.
        if (eq != std::string_view::npos && IsSecretKey(item.substr(0, eq))) {
            // The key is copied as it was written, still encoded, and an empty value is masked
            // like any other.
            out += item.substr(0, eq + 1);
            out += "***";
        } else {
            out += item;
        }
        if (end == url.size())
            break;
        out += url[end];
        // The query ends at '#', so the fragment is copied without looking for keys in it.
        if (url[end] == '#') {
            out += url.substr(end + 1);
            break;
        }
        pos = end + 1;
    }
    return out;
}

} // namespace plat
