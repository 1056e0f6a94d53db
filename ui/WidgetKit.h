#pragma once
// Small builders for the game's widgets: panels, labels, buttons, and their pictures.
#include <functional>
#include <memory>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace ui {

// A white rounded rectangle, nine-sliced by its corner radius.
std::shared_ptr<engine::Sprite> RoundedSprite(int size = 48, int radius = 16);
// The coin, also registered for texts as <sprite name=Coins>.
std::shared_ptr<engine::Sprite> CoinSprite();
void RegisterTextSprites();
std::shared_ptr<engine::Sprite> HeartSprite();

engine::GameObject* Panel(const std::string& name, engine::GameObject* parent, engine::Color color, bool rounded = true);
engine::Text* Label(engine::GameObject* parent, const std::string& text, float size,
                    engine::TextAlign align = engine::TextAlign::Center);
engine::Button* MakeButton(engine::GameObject* parent, const std::string& label, engine::Color color,
                           std::function<void()> onClick, engine::Vec2 size = {360, 120});
// Anchors, pivot, size and position of a widget in one call.
void Place(engine::GameObject* o, engine::Vec2 anchorMin, engine::Vec2 anchorMax, engine::Vec2 pivot, engine::Vec2 size,
           engine::Vec2 position = {});

}  // namespace ui
