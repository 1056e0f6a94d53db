/*
 * Checks the command-line parser from both sides: accepted argument lists must land in the
 * matching fields of the result, and malformed ones must give an empty result plus an error text
 * that names the offending option.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace {

TEST(CommandLine, ParsesEveryOption) {
  std::string err;
  auto o = app::ParseCommandLine({"--headless", "--data-dir", "d", "--content", "c", "--seed", "42", "--frames", "10", "--screenshot",
                                  "s.png", "--window", "300x600", "--demo", "widgets", "--verbose"},
                                 err);
  // A fatal check, because the lines below dereference the result; on failure it prints the
  // parser's own reason.
  ASSERT_TRUE(o) << err;
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->dataDir, "d");
  EXPECT_EQ(o->contentDir, "c");
  EXPECT_EQ(o->seed, 42u);
  EXPECT_EQ(o->frames, 10);
  EXPECT_EQ(o->screenshot, "s.png");
  EXPECT_EQ(o->width, 300);
  EXPECT_EQ(o->height, 600);
  EXPECT_EQ(o->demo, "widgets");
  EXPECT_TRUE(o->windowGiven) << "a given size wins over the remembered one";
  EXPECT_TRUE(o->verbose);
  auto net = app::ParseCommandLine({"--offline", "--force-check", "--probe-url", "http://127.0.0.1:9/", "--config-url",
                                    "https://example.org/c.json"},
                                   err);
  ASSERT_TRUE(net) << err;
  EXPECT_TRUE(net->offline);
  EXPECT_TRUE(net->forceCheck);
  EXPECT_EQ(net->probeUrl, "http://127.0.0.1:9/");
  EXPECT_EQ(net->configUrl, "https://example.org/c.json");
  // An empty list is valid, and its flags come out false, so the true values above stem from the
  // arguments and not from defaults.
  auto plain = app::ParseCommandLine({}, err);
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain->windowGiven);
  EXPECT_FALSE(plain->verbose);
  EXPECT_FALSE(plain->offline || plain->forceCheck);
}

TEST(CommandLine, RefusesMalformedInputNamingTheOption) {
  struct Case {
    std::vector<std::string> args;
    std::string mention;
  };
  // Some rows are well formed but out of range: 10x10 is refused where 300x600 passed, and port
  // 99999 exceeds 65535. In "--data-dir --headless" the second option must not be swallowed as the
  // directory's value.
  const Case cases[] = {
      {{"--bogus"}, "--bogus"},          {{"--seed"}, "--seed"},          {{"--seed", "-1"}, "--seed"},
      {{"--seed", "12x"}, "--seed"},     {{"--frames", "0"}, "--frames"}, {{"--window", "100"}, "--window"},
      {{"--window", "10x10"}, "--window"}, {{"--data-dir", "--headless"}, "--data-dir"},
      {{"--content"}, "--content"},
      {{"--window", "99999999999x5"}, "--window"}, {{"--demo", "menu"}, "--demo"},
      {{"--probe-url", "file:///etc/passwd"}, "--probe-url"}, {{"--config-url"}, "--config-url"},
      {{"--config-url", "example.org"}, "--config-url"},
      {{"--probe-url", "http://a b.example/"}, "--probe-url"}, {{"--config-url", "https://a.example/c\njson"}, "--config-url"},
      {{"--probe-url", "http://"}, "--probe-url"}, {{"--config-url", "https://a.example:99999/"}, "--config-url"},
  };
  for (const auto& c : cases) {
    // Fresh for each row, so a message left by an earlier row cannot satisfy the search below.
    std::string err;
    EXPECT_FALSE(app::ParseCommandLine(c.args, err)) << c.args[0];
    EXPECT_NE(err.find(c.mention), std::string::npos) << err;
  }
}

}  // namespace
