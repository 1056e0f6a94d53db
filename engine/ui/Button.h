#pragma once
#include <functional>
#include <vector>

#include "engine/ui/WidgetInput.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A tappable widget: clicks call its listeners while it (and every group above it) is interactable.
class Button : public Component, public PressHandler, public ReleaseHandler, public ClickHandler {
 public:
  bool interactable = true;
  Graphic* targetGraphic = nullptr;  // its own graphic when not set
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  // Heard on a tap while only its own flag holds it inert, so a dimmed button can say why.
  std::function<void()> onInertTap;

  int AddListener(std::function<void()> fn);
  void RemoveListener(int id);
  void RemoveAllListeners() { listeners_.clear(); }
  bool IsInteractable() const;
  void Click();  // runs the listeners, as a tap would

  void OnPress(const WidgetEvent& e) override;
  void OnRelease(const WidgetEvent& e) override;
  void OnTap(const WidgetEvent& e) override;

 protected:
  void LateUpdate() override;  // keeps the tint in step with the state
  void OnDisable() override;

 private:
  Graphic* Target();
  bool Reachable() const;  // active, and no group above refuses input
  bool pressed_ = false;
  std::vector<std::pair<int, std::function<void()>>> listeners_;
  int nextId_ = 1;
};

}  // namespace engine
