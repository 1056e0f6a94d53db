#pragma once
// The panel that offers a life when the player has none.
#include <functional>

#include "engine/scene/StaticState.h"
#include "ui/pages/SimplePage.h"

namespace meta {

class UIAddLivesPanel : public ui::FadingPage, public ui::IPopupWindow {
 public:
  bool IsOpened() const override { return canvas && canvas->enabled(); }
  void Dismiss() override { Close(false); }
  // Opens the panel; `onClosed` hears whether a life was obtained.
  static void Show(std::function<void(bool)> onClosed) {
    pending_ = std::move(onClosed);
    ui::UIController::ShowPage<UIAddLivesPanel>();
  }
  // Closes the panel and tells the waiting caller.
  static void Close(bool lifeReceived) {
    auto cb = std::move(pending_);
    pending_ = nullptr;
    ui::UIController::HidePage<UIAddLivesPanel>([cb, lifeReceived] {
      if (cb) cb(lifeReceived);
    });
  }
  static void UnloadStatic() { pending_ = nullptr; }
  static inline const bool resetRegistered_ = engine::StaticState::Register(&UnloadStatic);

 private:
  static inline std::function<void(bool)> pending_;
};

}  // namespace meta
