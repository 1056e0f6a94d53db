/*
 * Sends HEAD and GET requests through libcurl, either blocking the caller or on a worker thread.
 * Both ways go through Request, which sets up one easy handle, and Perform, which drives it until
 * it finishes, times out or is abandoned. An async call shares one State between its handle, its
 * worker and the closure posted to the main loop, and the abandoned flag is checked again at each
 * hand-over. During a replay the answer comes from the tape instead; during a recording, delivered
 * answers are added to it.
 */
#include "engine/platform/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <vector>

#include "engine/input/Tape.h"
#include "engine/platform/Workers.h"
#include "engine/scene/Runtime.h"

namespace engine {

// Held by the HttpCall, the worker's closure and the posted one, so it lives until the last of
// them lets go. The flags are atomic and read without the mutex, which guards only `multi`.
struct HttpCall::State {
  std::atomic<bool> abandoned{false};
  std::atomic<bool> counted{true};  // still counts as in flight
  std::mutex mutex;
  CURLM* multi = nullptr;  // while the transfer runs, so an abandon can wake it
};

namespace {
std::atomic<int> inFlight{0};
std::mutex g_callsMutex;
std::vector<std::weak_ptr<HttpCall::State>> g_calls;

// The worker and an abandon can both get here for the same call; the exchange lets only the first
// of them lower the total.
void Uncount(HttpCall::State& s) {
  if (s.counted.exchange(false)) --inFlight;
}

// The flag goes up before the wake-up, so a Perform that wakes finds it set. With no `multi`
// published yet there is nothing to wake, and Perform sees the flag before it first waits.
void AbandonState(HttpCall::State& s) {
  s.abandoned = true;
  Uncount(s);
  std::lock_guard<std::mutex> g(s.mutex);
  if (s.multi) curl_multi_wakeup(s.multi);
}

// Workers may start their first requests at the same moment; call_once has one of them initialise
// libcurl while the others wait for it.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Body {
  std::string* out;
  size_t max;
  bool overflow = false;
};

// Counts what is already stored plus the new chunk: with max 10 and 8 bytes held, a chunk of 4
// makes 12, so none of it is kept. The overflow flag lets Request tell this abort from other write
// errors.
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

std::string Seconds(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g s", s);
  return buf;
}

// Which step a transfer that ran out of time was in, for the log.
std::string TimedOutStep(CURL* curl, double timeoutSeconds) {
  // curl leaves each of these times at 0 until the step is done, so the first zero names the step
  // that hung. Everything after the connect, a TLS handshake included, counts as waiting for the
  // answer.
  curl_off_t resolved = 0, connected = 0;
  curl_easy_getinfo(curl, CURLINFO_NAMELOOKUP_TIME_T, &resolved);
  curl_easy_getinfo(curl, CURLINFO_CONNECT_TIME_T, &connected);
  const char* step = resolved == 0 ? "name resolution" : connected == 0 ? "connecting" : "waiting for the answer";
  return "timed out after " + Seconds(timeoutSeconds) + " (" + step + ")";
}

// Runs the transfer on a multi handle so that the deadline and an abandon end it whatever step it
// is in; the threaded resolver is left to finish alone instead of being waited for.
CURLcode Perform(CURL* curl, double timeoutSeconds, HttpCall::State* state) {
  CURLM* multi = curl_multi_init();
  if (!multi) return CURLE_OUT_OF_MEMORY;
  curl_multi_add_handle(multi, curl);
  if (state) {
    std::lock_guard<std::mutex> g(state->mutex);
    state->multi = multi;
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  CURLcode code = CURLE_OK;
  for (;;) {
    int running = 0;
    curl_multi_perform(multi, &running);
    if (!running) {
      int left = 0;
      CURLMsg* m = curl_multi_info_read(multi, &left);
      // A transfer that stopped without a completion message is reported as an empty answer, which
      // Request files under ConnectionError.
      code = m && m->msg == CURLMSG_DONE ? m->data.result : CURLE_GOT_NOTHING;
      break;
    }
    if (state && state->abandoned) {
      code = CURLE_ABORTED_BY_CALLBACK;
      break;
    }
    auto now = std::chrono::steady_clock::now();
    if (now >= deadline) {
      code = CURLE_OPERATION_TIMEDOUT;
      break;
    }
    // The cast drops the fraction, so 0.4 ms left would become a wait of 0 and the loop would
    // spin; the added 1 rounds it up. The wait is also cut to 200 ms, so the flag and the deadline
    // are looked at regularly even without a wake-up.
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count() + 1;
    curl_multi_poll(multi, nullptr, 0, static_cast<int>(std::min<long long>(ms, 200)), nullptr);
  }
  // Must come before the cleanup: under the mutex, AbandonState either wakes a live handle or
  // finds null, never a freed one.
  if (state) {
    std::lock_guard<std::mutex> g(state->mutex);
    state->multi = nullptr;
  }
  curl_multi_remove_handle(multi, curl);
  curl_multi_cleanup(multi);
  return code;
}

// Shared by the blocking and async calls. A null `state` means that nothing can abandon the
// request, so only its end or the time-out returns control. The outcome is told through the
// result's kind and error.
HttpResult Request(const std::string& url, double timeoutSeconds, bool get, size_t maxBytes, HttpCall::State* state) {
  GlobalInit();
  HttpResult r;
  CURL* curl = curl_easy_init();
  if (!curl) {
    r.error = "cannot start a request";
    return r;
  }
  char errbuf[CURL_ERROR_SIZE] = {0};
  long ms = static_cast<long>(timeoutSeconds * 1000.0);
  // To curl a total time-out of 0 means no limit, so 0.0004 s, which truncates to 0 ms, is raised
  // to 1.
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
  // Keeps curl from using signals for its time-outs, which would not suit a process with several
  // threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_QUICK_EXIT, 1L);  // a hung name look-up is not waited for
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  // An address with another scheme, such as file:, fails in curl and comes out as a ProtocolError.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
  CURLcode code = Perform(curl, timeoutSeconds, state);
  if (code == CURLE_OK) {
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
    // A 301 is a Success here, while a 404 gives ProtocolError with "HTTP 404" and keeps the body
    // that came with it.
    r.kind = (r.status >= 200 && r.status < 400) ? HttpResult::Kind::Success : HttpResult::Kind::ProtocolError;
    if (r.kind == HttpResult::Kind::ProtocolError) r.error = "HTTP " + std::to_string(r.status);
  } else {
    // Codes that mean the server was not reached or the exchange broke off become ConnectionError;
    // the rest, such as a malformed address, become ProtocolError.
    switch (code) {
      case CURLE_COULDNT_RESOLVE_HOST:
      case CURLE_COULDNT_RESOLVE_PROXY:
      case CURLE_COULDNT_CONNECT:
      case CURLE_OPERATION_TIMEDOUT:
      case CURLE_SEND_ERROR:
      case CURLE_RECV_ERROR:
      case CURLE_GOT_NOTHING:
      case CURLE_ABORTED_BY_CALLBACK:
        r.kind = HttpResult::Kind::ConnectionError;
        break;
      default:
        r.kind = HttpResult::Kind::ProtocolError;
    }
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
    if (code == CURLE_OPERATION_TIMEDOUT) r.error = TimedOutStep(curl, timeoutSeconds);
    else if (code == CURLE_ABORTED_BY_CALLBACK) r.error = "abandoned";
    else r.error = errbuf[0] ? errbuf : curl_easy_strerror(code);
    // Has to follow the general case: curl knows only that the write callback refused data, and
    // this replaces its message with the real cause.
    if (body.overflow) {
      r.kind = HttpResult::Kind::ProtocolError;
      r.error = "the answer is longer than " + std::to_string(maxBytes) + " bytes";
    }
    r.body.clear();
  }
  curl_easy_cleanup(curl);
  return r;
}

// The inverse of RecordAnswer. The kind travels as its integer value, so reordering
// HttpResult::Kind would change what an existing tape replays as.
HttpResult FromTape(const TapeEvent& e) {
  HttpResult r;
  r.kind = static_cast<HttpResult::Kind>(e.answerKind);
  r.status = e.status;
  r.error = e.error;
  r.body = e.body;
  return r;
}

void RecordAnswer(Runtime& rt, int request, const HttpResult& r) {
  TapeEvent e;
  e.frame = rt.clock().frameCount;
  e.kind = TapeEvent::Kind::Answer;
  e.value = request;
  e.answerKind = static_cast<int>(r.kind);
  e.status = r.status;
  e.error = r.error;
  e.body = r.body;
  Tape::Add(std::move(e));
}

HttpCall Async(std::string url, double timeoutSeconds, bool get, std::function<void(HttpResult)> done) {
  Runtime* rt = &Runtime::Get();
  auto state = std::make_shared<HttpCall::State>();
  ++inFlight;
  {
    // Finished calls leave expired entries behind; dropping them at each new call keeps the list
    // from growing.
    std::lock_guard<std::mutex> g(g_callsMutex);
    std::erase_if(g_calls, [](const std::weak_ptr<HttpCall::State>& w) { return w.expired(); });
    g_calls.push_back(state);
  }
  // Drawn for every async call, replayed or not, so a replay that makes its calls in the same
  // order gets the numbers the recording had.
  const int request = Tape::NextRequest();
  // A replay answers from the tape, at the frame the answer came in; the network is not asked.
  if (Tape::Playing()) {
    Tape::Await(request, [rt, done, state](const TapeEvent& e) {
      Uncount(*state);
      if (state->abandoned) return;
      rt->Post([done, r = FromTape(e), state] {
        if (!state->abandoned && done) done(r);
      });
    });
    return HttpCall(state);
  }
  Workers::Run([url = std::move(url), timeoutSeconds, get, done = std::move(done), rt, state, request] {
    HttpResult r = Request(url, timeoutSeconds, get, get ? size_t{1} << 20 : 0, state.get());
    // The count drops before the answer is posted, so Pending() can already be false while `done`
    // still waits for the main loop.
    bool abandoned = state->abandoned;
    Uncount(*state);
    if (!abandoned) rt->Post([done, r, state, rt, request] {
      if (state->abandoned || !done) return;  // an abandon on the main loop still wins
      // Recorded at delivery rather than on the worker, so the event carries the frame in which
      // `done` runs, and an abandoned call leaves no event.
      if (Tape::Recording()) RecordAnswer(*rt, request, r);
      done(r);
    });
  });
  return HttpCall(state);
}
}  // namespace

HttpCall& HttpCall::operator=(HttpCall&& other) noexcept {
  if (this != &other) {
    // Replacing state_ alone would not stop the old transfer, since its worker holds a share of
    // the state too.
    Abandon();
    state_ = std::move(other.state_);
  }
  return *this;
}

void HttpCall::Abandon() {
  if (state_) AbandonState(*state_);
}

bool HttpCall::Pending() const { return state_ && state_->counted; }

HttpResult HttpHead(const std::string& url, double timeoutSeconds) { return Request(url, timeoutSeconds, false, 0, nullptr); }

HttpResult HttpGet(const std::string& url, double timeoutSeconds, size_t maxBytes) {
  return Request(url, timeoutSeconds, true, maxBytes, nullptr);
}

HttpCall HttpGetAsync(const std::string& url, double timeoutSeconds, std::function<void(HttpResult)> done) {
  return Async(url, timeoutSeconds, true, std::move(done));
}

HttpCall HttpHeadAsync(const std::string& url, double timeoutSeconds, std::function<void(HttpResult)> done) {
  return Async(url, timeoutSeconds, false, std::move(done));
}

int HttpRequestsInFlight() { return inFlight.load(); }

void HttpAbandonAll() {
  std::vector<std::shared_ptr<HttpCall::State>> live;
  {
    // The states are gathered under the list's lock and abandoned after it is released; the shared
    // pointers keep them alive in between. Blocking requests are not in the list.
    std::lock_guard<std::mutex> g(g_callsMutex);
    for (auto& w : g_calls)
      if (auto s = w.lock()) live.push_back(std::move(s));
    g_calls.clear();
  }
  for (auto& s : live) AbandonState(*s);
}

}  // namespace engine
