#pragma once
// The one on-screen notice service: a floating message that fades by itself or on a tap, and a
// blocking loading panel with a spinning icon and a status line. Lives on its own overlay canvas.
#include <string>

#include "core/tween/TweenCase.h"
#include "engine/scene/Component.h"
#include "engine/scene/StaticState.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/Text.h"

namespace startup {

class SystemMessage : public engine::Component {
 public:
  // Authored parts (Build makes them).
  engine::UIRect* messagePanelRect = nullptr;
  engine::Text* messageText = nullptr;
  engine::GameObject* loadingPanelObject = nullptr;
  engine::Text* loadingStatusText = nullptr;
  engine::UIRect* loadingIconRect = nullptr;

  static constexpr float ICON_SPEED = -50.f;  // degrees per second: clockwise

  // Makes the overlay canvas with both panels, kept across scenes; not yet registered.
  static SystemMessage* Build();
  void Init();

  static void ShowMessage(const std::string& message, float duration = 2.5f);
  static void ShowLoadingPanel();
  static void ChangeLoadingMessage(const std::string& message);
  static void HideLoadingPanel();

  static SystemMessage* Instance() { return floatingMessage_; }
  static bool IsMessageVisible();
  static bool IsLoadingActive() { return floatingMessage_ && floatingMessage_->isLoadingActive_; }
  static std::string CurrentMessage();
  static void UnloadStatic() { floatingMessage_ = nullptr; }
  static inline const bool resetRegistered_ = engine::StaticState::Register(&UnloadStatic);

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void StopAnimation();
  void FadeOut(float duration);
  engine::Handle<engine::WidgetGroup> messagePanelFader_;
  core::TweenHandle animationTweenCase_;
  bool isLoadingActive_ = false;
  static inline SystemMessage* floatingMessage_ = nullptr;
};

}  // namespace startup
