#pragma once
// Where authored data lives and how it is read: JSON files under content/, failing with the file named.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

namespace core {

class Content {
 public:
  // Caps by kind of file. Content is written by hand: each is many times what the largest needs.
  static constexpr size_t kSettingsBytes = size_t{256} << 10;
  static constexpr size_t kLevelBytes = size_t{256} << 10;  // the database and each level file
  static constexpr size_t kSoundsBytes = size_t{1} << 20;
  static constexpr int kMaxNesting = 32;

  // The directory set (--content), else BREWPOP_CONTENT_DIR, else the first holding settings/ of:
  // content/ beside the program or above it (the build tree), the installed data directory
  // beside the program, the data directory compiled in. Empty when there is none.
  static const std::string& Directory();
  static void SetDirectory(const std::string& dir);  // --content, tools and tests pick their own
  // A message naming every place looked in, for when Directory() is empty.
  static std::string NotFoundMessage();
  // Under Directory(); relative to the working directory when no content was found.
  static std::string Path(const std::string& relative) {
    return Directory().empty() ? relative : Directory() + "/" + relative;
  }
  // The text of `path`: a regular file of at most `maxBytes` that lies inside `root` (the content
  // directory when empty) once every link is resolved. Throws ContentError naming the file and
  // what was found instead.
  static std::string ReadText(const std::string& path, size_t maxBytes, const std::string& root = "");
  // Parses the text of `path`. Bad syntax, numbers too large for any type and nesting past
  // kMaxNesting throw ContentError naming the file and, where there is one, the field.
  static nlohmann::json ParseJson(const std::string& path, const std::string& text);
  // Both of the above, for a file under the content directory.
  static nlohmann::json LoadJson(const std::string& relative, size_t maxBytes = kSettingsBytes);
  // Whether `path`, every link resolved, lies inside `root`.
  static bool Inside(const std::string& path, const std::string& root);
};

}  // namespace core
