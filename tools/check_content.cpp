// Checks the game's content as the game reads it, printing every fault with its file and field.
#include <cstdio>
#include <string>
#include <vector>

#include "app/GameContent.h"
#include "core/util/Content.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help") {
      std::printf("usage: brewpop-check-content [--content DIR]\nChecks levels, sounds and settings; exits 1 on any fault.\n");
      return 0;
    }
    // The directory has to be set before the load below. A trailing --content with no value fails
    // this test and ends as an unknown argument.
    if (a == "--content" && i + 1 < argc) {
      core::Content::SetDirectory(argv[++i]);
      continue;
    }
    std::fprintf(stderr, "brewpop-check-content: unknown argument '%s'\n", a.c_str());
    return 2;
  }
  std::vector<std::string> faults;
  auto content = app::GameContent::Load(faults);
  for (auto& f : faults) std::printf("%s\n", f.c_str());
  // One fault is enough for exit code 1, whether or not Load returned content; the summary below
  // reads content only when the list is empty.
  if (!faults.empty()) {
    std::printf("%zu fault%s in %s\n", faults.size(), faults.size() == 1 ? "" : "s", core::Content::Directory().c_str());
    return 1;
  }
  std::printf("content is valid: %d levels, %zu families (%s)\n", content->levels->AmountOfLevels(),
              content->levels->branches.size(),
              core::Content::Directory().c_str());
  return 0;
}
