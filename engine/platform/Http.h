#pragma once
#include <functional>
#include <memory>
#include <string>

namespace engine {

struct HttpResult {
  enum class Kind { Success, ConnectionError, ProtocolError };
  Kind kind = Kind::ConnectionError;
  long status = 0;  // the response code, when there was a response
  std::string error;  // why it failed, for the log: a time-out (and in which step), a refusal, a status
  std::string body;  // GET only
};

// A request out on a worker thread. Abandoning it (or dropping the last handle) stops the
// transfer within a moment and its answer never comes; nothing waits for the network to let go.
class HttpCall {
 public:
  struct State;
  HttpCall() = default;
  explicit HttpCall(std::shared_ptr<State> state) : state_(std::move(state)) {}
  HttpCall(HttpCall&&) noexcept = default;
  HttpCall& operator=(HttpCall&& other) noexcept;
  HttpCall(const HttpCall&) = delete;
  HttpCall& operator=(const HttpCall&) = delete;
  ~HttpCall() { Abandon(); }
  void Abandon();
  // Sent and neither answered nor abandoned.
  bool Pending() const;

 private:
  std::shared_ptr<State> state_;
};

// A HEAD request that gives up after `timeoutSeconds`, name resolution included. Redirects are not
// followed: a 3xx is an answer.
HttpResult HttpHead(const std::string& url, double timeoutSeconds);
// The same on a worker thread; `done` runs on the main loop unless the call was abandoned first.
[[nodiscard]] HttpCall HttpHeadAsync(const std::string& url, double timeoutSeconds, std::function<void(HttpResult)> done);
// A GET that keeps at most `maxBytes` of body (a longer body is a protocol error). Redirects are
// not followed.
HttpResult HttpGet(const std::string& url, double timeoutSeconds, size_t maxBytes = 1 << 20);
[[nodiscard]] HttpCall HttpGetAsync(const std::string& url, double timeoutSeconds, std::function<void(HttpResult)> done);
// Requests of the async calls still out (abandoned ones until their worker lets go).
int HttpRequestsInFlight();
// Abandons every request out: the end of the program waits on no network.
void HttpAbandonAll();

}  // namespace engine
