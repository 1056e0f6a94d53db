#include "engine/platform/Http.h"

#include <curl/curl.h>

#include <atomic>
#include <mutex>

#include "engine/platform/Workers.h"
#include "engine/scene/Runtime.h"

namespace engine {

namespace {
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
}  // namespace

namespace {
struct Body {
  std::string* out;
  size_t max;
  bool overflow = false;
};

size_t Collect(char* data, size_t size, size_t n, void* user) {
  auto* b = static_cast<Body*>(user);
  size_t len = size * n;
  if (b->out->size() + len > b->max) {
    b->overflow = true;
    return 0;  // aborts the transfer
  }
  b->out->append(data, len);
  return len;
}

HttpResult Request(const std::string& url, double timeoutSeconds, bool get, size_t maxBytes) {
  GlobalInit();
  HttpResult r;
  CURL* curl = curl_easy_init();
  if (!curl) {
    r.error = "cannot start a request";
    return r;
  }
  char errbuf[CURL_ERROR_SIZE] = {0};
  long ms = static_cast<long>(timeoutSeconds * 1000.0);
  if (ms < 1) ms = 1;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  Body body{&r.body, maxBytes};
  if (get) {
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  } else {
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
  }
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, ms);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, ms);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
  CURLcode code = curl_easy_perform(curl);
  if (code == CURLE_OK) {
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
    r.kind = (r.status >= 200 && r.status < 400) ? HttpResult::Kind::Success : HttpResult::Kind::ProtocolError;
    if (r.kind == HttpResult::Kind::ProtocolError) r.error = "HTTP " + std::to_string(r.status);
  } else {
    switch (code) {
      case CURLE_COULDNT_RESOLVE_HOST:
      case CURLE_COULDNT_RESOLVE_PROXY:
      case CURLE_COULDNT_CONNECT:
      case CURLE_OPERATION_TIMEDOUT:
      case CURLE_SEND_ERROR:
      case CURLE_RECV_ERROR:
      case CURLE_GOT_NOTHING:
        r.kind = HttpResult::Kind::ConnectionError;
        break;
      default:
        r.kind = HttpResult::Kind::ProtocolError;
    }
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
    r.error = errbuf[0] ? errbuf : curl_easy_strerror(code);
    if (body.overflow) {
      r.kind = HttpResult::Kind::ProtocolError;
      r.error = "the answer is longer than " + std::to_string(maxBytes) + " bytes";
    }
    r.body.clear();
  }
  curl_easy_cleanup(curl);
  return r;
}
}  // namespace

HttpResult HttpHead(const std::string& url, double timeoutSeconds) { return Request(url, timeoutSeconds, false, 0); }

HttpResult HttpGet(const std::string& url, double timeoutSeconds, size_t maxBytes) {
  return Request(url, timeoutSeconds, true, maxBytes);
}

namespace {
std::atomic<int> inFlight{0};

void Async(std::string url, double timeoutSeconds, bool get, std::function<void(HttpResult)> done) {
  Runtime* rt = &Runtime::Get();
  ++inFlight;
  Workers::Run([url = std::move(url), timeoutSeconds, get, done = std::move(done), rt] {
    HttpResult r = get ? HttpGet(url, timeoutSeconds) : HttpHead(url, timeoutSeconds);
    --inFlight;
    rt->Post([done, r] { done(r); });
  });
}
}  // namespace

void HttpGetAsync(const std::string& url, double timeoutSeconds, std::function<void(HttpResult)> done) {
  Async(url, timeoutSeconds, true, std::move(done));
}

void HttpHeadAsync(const std::string& url, double timeoutSeconds, std::function<void(HttpResult)> done) {
  Async(url, timeoutSeconds, false, std::move(done));
}

int HttpRequestsInFlight() { return inFlight.load(); }

}  // namespace engine
