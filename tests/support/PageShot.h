#pragma once
// Draws the frame into the test's folder as `name`, and also into $BREWPOP_PAGE_SHOTS when that
// names a folder, to be looked at.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/Graphics.h"
#include "tests/support/TestKit.h"

namespace testkit {

inline void PageShot(const TempDir& dir, const std::string& name) {
  engine::Graphics::Render();
  std::string path = dir.File(name);
  ASSERT_TRUE(engine::Graphics::SaveScreenshot(path));
  if (const char* keep = std::getenv("BREWPOP_PAGE_SHOTS"); keep && *keep && std::filesystem::is_directory(keep))
    std::filesystem::copy_file(path, std::filesystem::path(keep) / name, std::filesystem::copy_options::overwrite_existing);
}

}  // namespace testkit
