#include "engine/platform/Http.h"

#include <curl/curl.h>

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

HttpResult HttpHead(const std::string& url, double timeoutSeconds) {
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
  curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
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
  }
  curl_easy_cleanup(curl);
  return r;
}

void HttpHeadAsync(const std::string& url, double timeoutSeconds, std::function<void(HttpResult)> done) {
  Runtime* rt = &Runtime::Get();
  Workers::Run([url, timeoutSeconds, done = std::move(done), rt] {
    HttpResult r = HttpHead(url, timeoutSeconds);
    rt->Post([done, r] { done(r); });
  });
}

}  // namespace engine
