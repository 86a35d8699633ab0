// Synchronous HTTP requests for code written against a blocking internet session. The caller waits, but the
// event loop keeps running meanwhile (windows repaint, timers fire, posted messages are handled), so a
// handler may run inside the wait. GET, and POST of a form; redirects are not followed; responses are
// bounded. An https server's certificate must chain to the authorities given and name the host.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

struct HttpOptions {
    std::string userAgent;
    int connectTimeoutMs = 30000; // per connection attempt
    int receiveTimeoutMs = 30000; // longest silence once the request is under way
    int retries = 0; // further attempts after a connection that could not be made or closed unanswered
    size_t maxBodyBytes = 32u << 20;
    std::string caFile; // PEM file of the authorities https servers are checked against; empty: the system's
};

struct HttpResult {
    bool responded = false; // a status line arrived
    long status = 0;        // the HTTP status code, 0 without a response
    bool complete = false;  // the whole body arrived
    std::string body;
    std::string error; // why the transfer failed; never holds the address
    int attempts = 0;

    bool IsSuccess() const { return responded && complete && status >= 200 && status < 300; }
};

// Fetches the address (http or https only). Does not throw.
HttpResult HttpGet(const std::string& url, const HttpOptions& options);
// Posts the form (an application/x-www-form-urlencoded body, its values percent-encoded) to the address.
// Never retried once the connection was made. Does not throw.
HttpResult HttpPost(const std::string& url, const std::string& form, const HttpOptions& options);

// The value for a query string: every byte except letters, digits and "-._~" becomes %XX.
std::string PercentEncode(std::string_view value);

// The address with the value of every secret query key (pass, password, key) replaced by "***", for
// logs. Keys compare percent-decoded and without regard to case ("P%61ss" is "pass"); the rest of the
// address is kept as it is.
std::string MaskUrlSecrets(std::string_view url);

} // namespace plat
