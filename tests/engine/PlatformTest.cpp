/*
 * Checks log text cleaning, link opening, the random source, stored preferences, and the reading
 * and making of files and directories. Preference tests use the engine fixture's dir, which holds
 * prefs.json: some write that file by hand, call Reload and read the values back. A log capture is
 * set up before the calls whose lines it looks for. The launcher and PATH belong to the whole
 * process, so the link tests put them back.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <thread>
#include <cstring>
#include <fstream>

#include "engine/platform/Files.h"
#include "engine/platform/Links.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Random.h"
#include "tests/support/TestKit.h"

using namespace engine;

namespace {

// Outside text in a log line: control bytes and broken UTF-8 are written out, a long text is cut.
TEST(LogOutside, ControlBytesAndBrokenUtf8AreWrittenOutAndLongTextIsCut) {
  struct Case {
    std::string in, out;
  };
  // A byte that is written out becomes four characters: a backslash, x and two upper-case hex
  // digits. In the last row 0xC3 needs a continuation byte but meets '(', so only 0xC3 is written
  // out and the bracket stays.
  const Case cases[] = {
      {"plain", "plain"},
      {"caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC"},  // UTF-8 stays
      {"a\nb\x1B[31m\x7F", "a\\x0Ab\\x1B[31m\\x7F"},
      {"bad \xFF \xC3( \xC0\xAF \xED\xA0\x80", "bad \\xFF \\xC3( \\xC0\\xAF \\xED\\xA0\\x80"},  // stray, cut, overlong, surrogate
  };
  for (const Case& c : cases) EXPECT_EQ(engine::Log::Outside(c.in), c.out) << c.in;
  std::string line = engine::Log::Outside(std::string(400000, 'x'));
  EXPECT_LT(line.size(), 250u);
  EXPECT_NE(line.find("(400000 bytes)"), std::string::npos) << line.substr(200);
}

TEST(Links, OnlyPlainWebLinksReachTheLauncher) {
  std::vector<std::vector<std::string>> launched;
  Links::SetLauncher([&](const std::vector<std::string>& argv) {
    launched.push_back(argv);
    return true;
  });
  const char* good[] = {"https://example.org/privacy", "http://example.org/terms?lang=en#top",
                        "HTTPS://EXAMPLE.ORG/a%20b", "https://example.org/search?q=tea&page=2",
                        "https://example.org/a*b", "https://en.example.org/wiki/Brew_(drink)",
                        "http://127.0.0.1:8080/x", "https://[::1]/", "https://example.org",
                        "https://example.org/$(reboot)"};  // one argument to the opener: no shell reads it
  // The entries break the accepted form in different ways, among them another scheme, no host, a
  // name before @, a port past 65535 or without digits, a bad percent escape, a second # and a raw
  // space, quote or non-ASCII byte.
  const char* bad[] = {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.org", "https://",
                       "https://example.org/`id`", "https://example.org/a;rm -rf",
                       "https://example.org/a|b", "https://example.org/a b", "https://example.org/\"x\"",
                       "https://example.org/\nx", "-https://example.org",
                       "https://-oProxyCommand=x", "mailto:someone@example.org", "https://bank.example@elsewhere.org/",
                       "https://example.org:99999/", "https://example.org:/", "https://exa_mple.org/",
                       "https://example.org/%zz", "https://example.org/a#b#c", "https://example.org/a{b}",
                       "https://example.org/a^b", "https://example.org/\x7f", "https://example..org/",
                       "https:example.org", "https://example.org/caf\xc3\xa9"};
  LogCapture log;
  for (const char* u : good) EXPECT_TRUE(Links::Open(u)) << u;
  for (const char* u : bad) EXPECT_FALSE(Links::Open(u)) << u;
  // Equal sizes show that no refused link got as far as the launcher; the assert also guards
  // launched[0] below.
  ASSERT_EQ(launched.size(), std::size(good));
  EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", "https://example.org/privacy"}));
  EXPECT_EQ(log.Count("[Links]: refused"), std::size(bad));
  Links::SetLauncher(nullptr);
}

// The real opener, stood in for by a script that waits until told to go: opening returns at once
// and the address arrives whole, as one argument.
TEST(Links, OpeningNeverWaitsForTheOpener) {
  testkit::TempDir d;
  // Opening a pipe for reading waits for a writer, so the script stops at its read until the test
  // writes to go.
  ASSERT_EQ(::mkfifo(d.File("go").c_str(), 0600), 0);
  {
    std::ofstream script(d.File("xdg-open"));
    // The result is written under a temporary name and then renamed, so opened appears only once
    // its text is complete. It holds the first argument, a bar and the argument count.
    script << "#!/bin/sh\nread x < '" << d.File("go") << "'\nprintf '%s|%s' \"$1\" \"$#\" > '" << d.File("opened.tmp")
           << "'\nmv '" << d.File("opened.tmp") << "' '" << d.File("opened") << "'\n";
  }
  ASSERT_EQ(::chmod(d.File("xdg-open").c_str(), 0700), 0);
  // Copied into a string because setenv may invalidate what getenv returned. The test directory
  // goes in front, so its xdg-open is found before an installed one.
  std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (d.path() + ":" + path).c_str(), 1);
  const std::string url = "https://example.org/q?a=1&b=$(id)";
  // Open runs on another thread so that, if it blocks, this one can still time out and release the
  // script.
  auto opened = std::async(std::launch::async, [&] { return Links::Open(url); });
  bool returned = opened.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
  std::ofstream(d.File("go")) << "go\n";  // let the opener finish either way
  EXPECT_TRUE(returned) << "Open waited for the opener";
  EXPECT_TRUE(opened.get());
  for (int i = 0; i < 2000 && !std::filesystem::exists(d.File("opened")); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ::setenv("PATH", path.c_str(), 1);
  // The count of 1 shows that neither & nor $( ) split the address.
  EXPECT_EQ(ReadFile(d.File("opened")).value_or("not opened"), url + "|1");
}

TEST(RandomSource, SeededSequenceRepeatsAndRangesHold) {
  Random::Seed(99);
  std::vector<int> a;
  for (int i = 0; i < 100; ++i) a.push_back(Random::Range(0, 6));
  Random::Seed(99);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(Random::Range(0, 6), a[i]);
  int counts[6] = {};
  for (int i = 0; i < 60000; ++i) {
    int v = Random::Range(0, 6);
    // The upper end is excluded for ints, which leaves 0 to 5. These asserts stop the test before
    // a bad value could index outside counts.
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 6);
    ++counts[v];
  }
  // 60000 draws over 6 values give about 10000 each; one standard deviation is about 91, so 500
  // leaves ample room.
  for (int c : counts) EXPECT_NEAR(c, 10000, 500);
  for (int i = 0; i < 1000; ++i) {
    float f = Random::Range(-2.f, 3.f);
    ASSERT_GE(f, -2.f);
    ASSERT_LE(f, 3.f);
  }
  EXPECT_EQ(Random::Range(5, 5), 5);
}

using PreferencesTest = testkit::EngineTest;

TEST_F(PreferencesTest, SavedValuesSurviveAReload) {
  Preferences::SetInt("FIRST_LAUNCH", 1);
  Preferences::SetString("name", "x");
  Preferences::SetFloat("vol", 0.25f);
  ASSERT_TRUE(Preferences::Save());
  Preferences::Reload();
  EXPECT_EQ(Preferences::GetInt("FIRST_LAUNCH"), 1);
  EXPECT_EQ(Preferences::GetString("name"), "x");
  EXPECT_FLOAT_EQ(Preferences::GetFloat("vol"), 0.25f);
  EXPECT_EQ(Preferences::GetInt("missing", 7), 7);
  EXPECT_EQ(Preferences::GetInt("name", 3), 3) << "a value of another kind reads as the fallback";
  Preferences::DeleteKey("name");
  EXPECT_FALSE(Preferences::HasKey("name"));
}

TEST_F(PreferencesTest, NumbersPastTheirTypeReadAsTheFallback) {
  // stored is the raw JSON text of the value. The fallbacks asked for are 1 for the int and 2 for
  // the float, so those results mean that the value was refused.
  struct Case {
    const char* stored;
    int asInt;
    float asFloat;
  };
  // An int drops the fraction, 7.5 to 7, but a number past its range gives the fallback rather
  // than wrapping: 4294967296 is 2 to the 32nd and would wrap to 0. A float holds that one but not
  // 1e300. Text, null and a list are not numbers, so both reads fall back.
  for (Case c : {Case{"540", 540, 540}, Case{"7.5", 7, 7.5f}, Case{"-3", -3, -3}, Case{"1e10", 1, 1e10f},
                 Case{"-1e10", 1, -1e10f}, Case{"4294967296", 1, 4294967296.f}, Case{"18446744073709551615", 1, 1.8446744e19f},
                 Case{"1e300", 1, 2}, Case{"\"540\"", 1, 2}, Case{"null", 1, 2}, Case{"[540]", 1, 2}}) {
    // The temporary stream closes at the end of the statement, so Reload sees the whole file.
    std::ofstream(dir->File("prefs.json"), std::ios::trunc) << R"({"window.width":)" << c.stored << "}";
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("window.width", 1), c.asInt) << c.stored;
    EXPECT_FLOAT_EQ(Preferences::GetFloat("window.width", 2), c.asFloat) << c.stored;
  }
}

TEST_F(PreferencesTest, UnreadableFileIsKeptAsideNotOverwritten) {
  {
    std::ofstream(dir->File("prefs.json")) << "{not json";
  }
  LogCapture log;
  Preferences::Reload();
  EXPECT_FALSE(Preferences::HasKey("x"));
  EXPECT_TRUE(log.Contains("kept as"));
  EXPECT_EQ(*ReadFile(dir->File("prefs.json.unreadable")), "{not json");
  Preferences::SetInt("x", 1);
  EXPECT_TRUE(Preferences::Save());
  EXPECT_EQ(*ReadFile(dir->File("prefs.json.unreadable")), "{not json");
}

TEST_F(PreferencesTest, AtomicWriteReplacesWholeFilesAndDataDirectoryErrorsAreClear) {
  std::string path = dir->File("f");
  ASSERT_TRUE(WriteFileAtomic(path, std::string("first")));
  ASSERT_TRUE(WriteFileAtomic(path, std::string("second")));
  EXPECT_EQ(*ReadFile(path), "second");
  std::string err;
  EXPECT_FALSE(DataDirectory::Set(path + "/sub", &err));  // under a plain file
  EXPECT_NE(err.find("cannot create the data directory"), std::string::npos) << err;
}

// Opening a pipe waits for a writer and a device never ends: both are refused before a read.
TEST(RegularFiles, WhatIsNotAFileIsNamedAndNothingIsReadPastTheCap) {
  testkit::TempDir d;
  ASSERT_EQ(::mkfifo(d.File("pipe").c_str(), 0600), 0);
  ASSERT_EQ(::mkdir(d.File("dir").c_str(), 0700), 0);
  ASSERT_EQ(::symlink("/dev/zero", d.File("zero").c_str()), 0);
  // One byte over the cap is refused, exactly the cap is read.
  std::ofstream(d.File("big")) << std::string(1001, 'x');
  std::ofstream(d.File("fits")) << std::string(1000, 'x');
  struct Case {
    const char* name;
    const char* error;
  };
  for (Case c : {Case{"pipe", "is a named pipe, not a file"}, Case{"dir", "is a directory, not a file"},
                 Case{"zero", "is a character device, not a file"}, Case{"missing", "does not exist"},
                 Case{"big", "is 1001 bytes, more than the 1000 allowed"}}) {
    std::string error;
    EXPECT_FALSE(ReadRegularFile(d.File(c.name), 1000, &error)) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
  }
  EXPECT_EQ(ReadRegularFile(d.File("fits"), 1000)->size(), 1000u);
  EXPECT_FALSE(ReadBinaryFile("/dev/zero")) << "the default cap still refuses a device";
}

TEST(DataDirectoryErrors, TheReasonTheDirectoryCannotBeMadeIsTheOneReported) {
  // A place where no directory can be made (a read-only or kernel file system): the reason is
  // why the making failed, not that the directory is then missing.
  const std::string where = "/sys/brewpop-cannot-be-made";
  // Try it directly first, to learn this machine's own reason for refusing; if it succeeds there
  // is nothing to test, so undo it.
  if (::mkdir(where.c_str(), 0755) == 0) {
    ::rmdir(where.c_str());
    GTEST_SKIP() << "a directory can be made there on this machine";
  }
  std::string reason = std::strerror(errno);
  // With this error the reason would be the very text that the last check forbids.
  if (errno == ENOENT) GTEST_SKIP() << "the place itself is missing here";
  std::string err;
  EXPECT_FALSE(DataDirectory::Set(where, &err));
  EXPECT_NE(err.find(reason), std::string::npos) << err;
  EXPECT_EQ(err.find("No such file or directory"), std::string::npos) << err;
}

}  // namespace
