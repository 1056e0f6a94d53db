#pragma once
// Where authored data lives and how it is read: JSON files under content/, failing with the file named.
#include <nlohmann/json.hpp>
#include <string>

namespace core {

class Content {
 public:
  // BREWPOP_CONTENT_DIR when set, else the nearest content/ above the running program.
  static const std::string& Directory();
  static void SetDirectory(const std::string& dir);  // tools and tests pick their own
  static std::string Path(const std::string& relative) { return Directory() + "/" + relative; }
  // Throws ContentError naming the file (and the parser's position) when it cannot be read.
  static nlohmann::json LoadJson(const std::string& relative);
};

}  // namespace core
