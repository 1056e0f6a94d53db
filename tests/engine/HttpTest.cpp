#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include <dlfcn.h>
#include <netdb.h>

#include <condition_variable>
#include <mutex>

#include "engine/host/Host.h"
#include "engine/platform/Http.h"
#include "engine/platform/Workers.h"
#include "engine/scene/GameObject.h"
#include "tests/support/TestKit.h"

using namespace engine;

// A name server that never answers, for one name: the program's own getaddrinfo stands in for the
// C library's (every other name goes on to it), and holds the look-up until the test lets go.
namespace silent {
constexpr const char* NAME = "brewpop-silent.test";
std::mutex mutex;
std::condition_variable wake;
bool released = false;
int waiting = 0;
}  // namespace silent

extern "C" int getaddrinfo(const char* node, const char* service, const addrinfo* hints, addrinfo** res) {
  if (node && std::string(node) == silent::NAME) {
    std::unique_lock<std::mutex> lock(silent::mutex);
    ++silent::waiting;
    silent::wake.wait(lock, [] { return silent::released; });
    --silent::waiting;
    return EAI_AGAIN;
  }
  using Real = int (*)(const char*, const char*, const addrinfo*, addrinfo**);
  static Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "getaddrinfo"));
  return real(node, service, hints, res);
}

namespace {

// Holds look-ups of the silent name while it lives; lets them go at its end.
struct SilentResolver {
  SilentResolver() {
    std::lock_guard<std::mutex> g(silent::mutex);
    silent::released = false;
  }
  ~SilentResolver() {
    std::lock_guard<std::mutex> g(silent::mutex);
    silent::released = true;
    silent::wake.notify_all();
  }
  static int Waiting() {
    std::lock_guard<std::mutex> g(silent::mutex);
    return silent::waiting;
  }
};

// A tiny HTTP server on 127.0.0.1 that the test starts and stops itself.
class LocalServer {
 public:
  LocalServer() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(fd_, 16);
    socklen_t len = sizeof a;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~LocalServer() {
    stop_ = true;
    thread_.join();
    close(fd_);
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  std::atomic<int> holding{0};  // "/hang" connections held open

 private:
  void Serve() {
    std::vector<std::thread> hanging;
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      int c = accept(fd_, nullptr, nullptr);
      if (c < 0) continue;
      char buf[2048];
      ssize_t n = recv(c, buf, sizeof buf - 1, 0);
      std::string req(buf, n > 0 ? static_cast<size_t>(n) : 0);
      std::string path = req.substr(req.find(' ') + 1);
      path = path.substr(0, path.find(' '));
      std::string reply;
      if (path == "/ok") reply = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n";
      else if (path == "/empty") reply = "HTTP/1.1 204 No Content\r\n\r\n";
      else if (path == "/moved") reply = "HTTP/1.1 301 Moved Permanently\r\nLocation: /ok\r\nContent-Length: 0\r\n\r\n";
      else if (path == "/garbage") reply = "this is not http\r\n\r\n";
      if (path == "/hang") {
        ++holding;
        // Holds the connection without a word until the server stops, or gives up after 3 s.
        hanging.emplace_back([this, c] {
          auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
          while (!stop_ && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(10));
          close(c);
          --holding;
        });
        continue;
      }
      if (reply.empty()) reply = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n";
      send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
      close(c);
    }
    for (auto& t : hanging) t.join();
  }
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

TEST(HttpHead, AnswersRedirectsErrorsAndTimeOuts) {
  LocalServer server;
  auto ok = HttpHead(server.Url("/ok"), 2);
  EXPECT_EQ(ok.kind, HttpResult::Kind::Success);
  EXPECT_EQ(ok.status, 200);
  auto empty = HttpHead(server.Url("/empty"), 2);
  EXPECT_EQ(empty.kind, HttpResult::Kind::Success);
  EXPECT_EQ(empty.status, 204);
  auto moved = HttpHead(server.Url("/moved"), 2);
  EXPECT_EQ(moved.status, 301) << "redirects are answers, not followed";
  auto missing = HttpHead(server.Url("/missing"), 2);
  EXPECT_EQ(missing.kind, HttpResult::Kind::ProtocolError);
  EXPECT_EQ(missing.status, 404);
  auto garbage = HttpHead(server.Url("/garbage"), 2);
  EXPECT_NE(garbage.kind, HttpResult::Kind::Success);

  auto t0 = std::chrono::steady_clock::now();
  // The limit is 0.3 s; the loose bound of 5 s tolerates a slow machine and still shows that the
  // request didn't wait for the server.
  auto hang = HttpHead(server.Url("/hang"), 0.3);
  double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_EQ(hang.kind, HttpResult::Kind::ConnectionError);
  EXPECT_FALSE(hang.error.empty());
  EXPECT_LT(took, 5.0) << "the time-out ends the request";
}

TEST(HttpHead, RefusedConnectionIsAConnectionError) {
  int port;
  {
    LocalServer s;  // take a free port, then close it
    // The text before the port is 17 characters long, so the rest is the number.
    port = std::stoi(s.Url("").substr(17));
  }
  auto r = HttpHead("http://127.0.0.1:" + std::to_string(port) + "/", 1);
  EXPECT_EQ(r.kind, HttpResult::Kind::ConnectionError);
}

using HttpAsync = testkit::EngineTest;

TEST_F(HttpAsync, ResultArrivesOnTheMainLoop) {
  LocalServer server;
  bool done = false;
  std::thread::id mainId = std::this_thread::get_id(), seenOn;
  HttpCall call = HttpHeadAsync(server.Url("/ok"), 2, [&](HttpResult r) {
    done = r.status == 200;
    seenOn = std::this_thread::get_id();
  });
  for (int i = 0; i < 300 && !done; ++i) {
    Step(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(done);
  EXPECT_EQ(seenOn, mainId);
}

// A headless run drives its clock by hand; while an answer is out its frames last as long as the
// time they stand for, so the answer (here the time-out) falls within the run as in a window.
TEST(HttpAsyncHeadless, AHeadlessRunWaitsForAnAnswerOutInItsOwnTime) {
  testkit::TempDir dir;
  LocalServer server;
  Host host;
  HostConfig config;
  config.dataDir = dir.path();
  config.frames = 60;  // one second of game time
  config.audio = false;
  std::string error;
  ASSERT_TRUE(host.Start(config, &error)) << error;
  std::optional<HttpResult> answer;
  HttpCall call = HttpHeadAsync(server.Url("/hang"), 0.3, [&](HttpResult r) { answer = r; });
  EXPECT_EQ(HttpRequestsInFlight(), 1);
  host.Run();
  host.Shutdown();
  ASSERT_TRUE(answer) << "the run outlasted the 0.3 s wait";
  EXPECT_EQ(answer->kind, HttpResult::Kind::ConnectionError);
  EXPECT_EQ(HttpRequestsInFlight(), 0);
}

// A broken or captive network: the name look-up never answers. The time-out still ends the
// request on time, the look-up is left behind instead of being waited for.
TEST_F(HttpAsync, ASilentNameServerEndsWithinTheTimeOut) {
  SilentResolver resolver;
  std::optional<HttpResult> answer;
  HttpCall call = HttpHeadAsync(std::string("http://") + silent::NAME + "/", 0.3, [&](HttpResult r) { answer = r; });
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(4);
  while (!answer && std::chrono::steady_clock::now() < until) {
    Step(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(answer) << "the answer waited for the look-up";
  EXPECT_EQ(SilentResolver::Waiting(), 1) << "the look-up still hangs";
  EXPECT_EQ(answer->kind, HttpResult::Kind::ConnectionError);
  EXPECT_NE(answer->error.find("name resolution"), std::string::npos) << answer->error;
}

// Closing the window while a request hangs: the run's end abandons it, so the final save's wait for
// the workers (and the program's end) does not wait for the server, which here gives up after 3 s.
TEST(HttpAsyncHeadless, TheEndOfARunAbandonsWhatIsStillOut) {
  testkit::TempDir dir;
  LocalServer server;
  Host host;
  HostConfig config;
  config.dataDir = dir.path();
  config.frames = 3;
  config.audio = false;
  std::string error;
  ASSERT_TRUE(host.Start(config, &error)) << error;
  HttpCall call = HttpGetAsync(server.Url("/hang"), 30, [](HttpResult) {});
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (server.holding == 0 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_EQ(server.holding, 1);
  host.Run();
  Workers::WaitAll();
  EXPECT_EQ(server.holding, 1) << "the end of the run waited for the server";
  host.Shutdown();
}

// Closing the game while a request hangs: the end of the runtime abandons it instead of waiting
// for the server (which here gives up after 3 s) or the time-out.
TEST(HttpAsyncEnd, TheEndOfTheRuntimeWaitsOnNoRequest) {
  LocalServer server;
  auto runtime = std::make_unique<Runtime>();
  int answers = 0;
  HttpCall call = HttpGetAsync(server.Url("/hang"), 30, [&](HttpResult) { ++answers; });
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (server.holding == 0 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_EQ(server.holding, 1);
  EXPECT_EQ(HttpRequestsInFlight(), 1);
  runtime.reset();
  EXPECT_EQ(server.holding, 1) << "the runtime's end waited for the server";
  EXPECT_EQ(HttpRequestsInFlight(), 0);
  EXPECT_FALSE(call.Pending());
  EXPECT_EQ(answers, 0);
}

}  // namespace
