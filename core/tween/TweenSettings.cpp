/*
 * Loads lane sizes and easing curves from JSON, keeping the struct's defaults for absent counts,
 * and then uses them to create the tween engine and install the easings.
 */
#include "core/tween/TweenSettings.h"

#include "core/tween/Tween.h"
#include "core/util/Content.h"
#include "core/util/Curve.h"

namespace core {

namespace {
int Count(const nlohmann::json& j, const char* key, int fallback) {
  if (!j.contains(key)) return fallback;
  const nlohmann::json& v = j[key];
  // Unsigned values are compared as unsigned, because a huge one could turn negative if read as
  // signed. Whatever passes fits an int.
  if (!v.is_number_integer() || (v.is_number_unsigned() ? v.get<uint64_t>() > 100000 : v.get<int64_t>() < 0 || v.get<int64_t>() > 100000))
    throw ContentError(std::string("field '") + key + "': a count of 0 .. 100000 is expected");
  return v.get<int>();
}
}  // namespace

TweenSettings TweenSettings::Load(const std::string& relativePath) {
  nlohmann::json j = Content::LoadJson(relativePath);
  try {
    TweenSettings s;
    s.tweensUpdateCount = Count(j, "tweensUpdateCount", s.tweensUpdateCount);
    s.tweensFixedStepCount = Count(j, "tweensFixedStepCount", s.tweensFixedStepCount);
    s.tweensAfterUpdateCount = Count(j, "tweensAfterUpdateCount", s.tweensAfterUpdateCount);
    s.customEasingFunctions = Ease::ParseCustomEasings(j);
    return s;
  } catch (const ContentError& e) {
    // Count knows only the field, so the file path is put in front here.
    throw ContentError(Content::Path(relativePath) + ": " + e.what());
  }
}

void TweenSettings::Apply() const {
  Tween::Create(tweensUpdateCount, tweensFixedStepCount, tweensAfterUpdateCount);
  Ease::Init(customEasingFunctions);
}

}  // namespace core
