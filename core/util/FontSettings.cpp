/*
 * Turns a settings file into two font file paths, one per style, and hands them to the engine.
 * Load parses the JSON if the file exists, resolves each style through Find, and puts the settings
 * path in front of any fault found there. Apply is a separate step that only passes on the stored
 * paths, so it has to follow a successful Load.
 */
#include "core/util/FontSettings.h"

#include <filesystem>
#include <system_error>

#include "core/util/Content.h"
#include "core/util/Curve.h"
#include "engine/render/Text.h"

namespace core {

namespace {
// A missing key leaves the style's default family in place, which then goes through the same
// lookup as an authored one. A "file" entry returns early and never reaches that lookup.
std::string Find(const nlohmann::json& j, const char* key, engine::FontStyle style) {
  std::string family = engine::Fonts::DefaultFamily(style);
  if (j.contains(key)) {
    const nlohmann::json& v = j[key];
    std::string field = std::string("field '") + key;
    if (!v.is_object()) throw ContentError(field + "': an object with a \"file\" or a \"family\" is expected");
    for (auto& [k, _] : v.items())
      if (k != "file" && k != "family") throw ContentError(field + "." + k + "': only \"file\" or \"family\" is known");
    // Equal answers mean both keys or neither: {} gives false == false and is refused, as is an
    // object holding both.
    if (v.contains("file") == v.contains("family"))
      throw ContentError(field + "': exactly one of \"file\" and \"family\" is expected");
    if (v.contains("file")) {
      const nlohmann::json& f = v["file"];
      if (!f.is_string() || f.get<std::string>().empty())
        throw ContentError(field + ".file': a path under the content is expected");
      std::string path = Content::Path(f.get<std::string>());
      std::error_code ec;
      if (!Content::Inside(path, Content::Directory()))
        throw ContentError(field + ".file': " + f.get<std::string>() + " lies outside the content");
      if (!std::filesystem::is_regular_file(path, ec))
        throw ContentError(field + ".file': " + path + " is not a file");
      // On an error file_size returns the largest uintmax_t, so a file whose size can't be read is
      // refused here too. Exactly 64 MiB still passes.
      if (std::filesystem::file_size(path, ec) > FontSettings::kFontBytes)
        throw ContentError(field + ".file': " + path + " is larger than a font can be");
      return path;
    }
    const nlohmann::json& f = v["family"];
    if (!f.is_string() || f.get<std::string>().empty())
      throw ContentError(field + ".family': a font pattern such as \"Sans:bold\" is expected");
    family = f.get<std::string>();
  }
  std::string file = engine::Fonts::FindFamily(family);
  if (file.empty())
    throw ContentError(std::string("field '") + key + "': no font on this system matches '" + family + "'");
  return file;
}
}  // namespace

FontSettings FontSettings::Load(const std::string& relativePath) {
  nlohmann::json j = nlohmann::json::object();
  std::error_code ec;
  // Without the file the engine's default families serve; they must still be found.
  if (std::filesystem::exists(Content::Path(relativePath), ec)) j = Content::LoadJson(relativePath);
  // LoadJson stays outside the try because its errors already name the file; inside, they would
  // carry the path twice.
  try {
    if (!j.is_object()) throw ContentError("an object with \"regular\" and \"bold\" is expected");
    for (auto& [k, _] : j.items())
      if (k != "regular" && k != "bold") throw ContentError("field '" + k + "': only \"regular\" or \"bold\" is known");
    FontSettings s;
    s.regular = Find(j, "regular", engine::FontStyle::Regular);
    s.bold = Find(j, "bold", engine::FontStyle::Bold);
    return s;
  } catch (const ContentError& e) {
    throw ContentError(Content::Path(relativePath) + ": " + e.what());
  }
}

void FontSettings::Apply() const {
  engine::Fonts::Use(engine::FontStyle::Regular, regular);
  engine::Fonts::Use(engine::FontStyle::Bold, bold);
}

}  // namespace core
