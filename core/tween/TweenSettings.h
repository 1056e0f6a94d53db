#pragma once
// The tween module's authored settings: lane sizes and the named easing curves.
#include <string>
#include <vector>

#include "core/tween/Ease.h"

namespace core {

struct TweenSettings {
  int tweensUpdateCount = 300;
  int tweensFixedStepCount = 30;
  int tweensAfterUpdateCount = 30;
  std::vector<Ease::CustomEasingFunction> customEasingFunctions;

  // Throws ContentError naming the file and field.
  static TweenSettings Load(const std::string& relativePath = "settings/tween.json");
  // Creates the engine and installs the easings.
  void Apply() const;
};

}  // namespace core
