#pragma once
#include <functional>
#include <string>

namespace engine {

struct HttpResult {
  enum class Kind { Success, ConnectionError, ProtocolError };
  Kind kind = Kind::ConnectionError;
  long status = 0;  // the response code, when there was a response
  std::string error;
  std::string body;  // GET only
};

// A HEAD request that gives up after `timeoutSeconds`. Redirects are not followed: a 3xx is an answer.
HttpResult HttpHead(const std::string& url, double timeoutSeconds);
// The same on a worker thread; `done` runs on the main loop.
void HttpHeadAsync(const std::string& url, double timeoutSeconds, std::function<void(HttpResult)> done);
// A GET that keeps at most `maxBytes` of body (a longer body is a protocol error). Redirects are
// not followed.
HttpResult HttpGet(const std::string& url, double timeoutSeconds, size_t maxBytes = 1 << 20);
void HttpGetAsync(const std::string& url, double timeoutSeconds, std::function<void(HttpResult)> done);
// Requests of the async calls still waiting for their answer.
int HttpRequestsInFlight();

}  // namespace engine
