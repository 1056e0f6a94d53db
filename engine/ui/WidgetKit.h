#pragma once
// Small builders for widgets: panels, labels, buttons, and placing them.
#include <functional>
#include <memory>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace engine {

// A white rounded rectangle, nine-sliced by its corner radius.
std::shared_ptr<Sprite> RoundedSprite(int size = 48, int radius = 16);

GameObject* Panel(const std::string& name, GameObject* parent, Color color, bool rounded = true);
Text* Label(GameObject* parent, const std::string& text, float size, TextAlign align = TextAlign::Center);
// A rounded button with a label; a tap gives the kit's feedback, then calls onClick.
Button* MakeButton(GameObject* parent, const std::string& label, Color color, std::function<void()> onClick,
                   Vec2 size = {360, 120});
// What every kit button does on a tap before its own action (the click sound); none until set.
void SetButtonFeedback(std::function<void()> feedback);
// Anchors, pivot, size and position of a widget in one call.
void Place(GameObject* o, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 size, Vec2 position = {});

}  // namespace engine
