#pragma once
// The layouts of the power-up bar and of the purchase panel.
#include "engine/scene/GameObject.h"

namespace ui {

class UIGame;

// The bar above the recipe, its button template and the floating message box.
void BuildPowerUpBar(engine::GameObject* safeArea, UIGame* hud);
// The purchase pop-up page.
void BuildPUPurchasePanel(engine::GameObject* parent);

}  // namespace ui
