#pragma once
// The game's own rewarded-video break: a short countdown on a card in the game's style, then
// "Reward ready" with Claim. Close, at any time, gives nothing.
#include <functional>

#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace startup {

class RewardedVideoPanel : public engine::Component {
 public:
  static constexpr float COUNTDOWN = 5;  // seconds of real time before the reward is ready

  // The panel "[REWARDED VIDEO]" on its own canvas over the pages, hidden.
  static RewardedVideoPanel* Build();
  // Shows the panel and starts the countdown; `closed(claimed)` runs once when it goes.
  void Show(std::function<void(bool claimed)> closed);
  void Claim();
  void Close();
  bool IsShown() const;
  bool IsReady() const { return IsShown() && left_ <= 0; }

  engine::Button* claimButton = nullptr;
  engine::Button* closeButton = nullptr;
  engine::Text* titleText = nullptr;
  engine::Text* countdownText = nullptr;

 protected:
  void LateUpdate() override;

 private:
  void Finish(bool claimed);
  void Refresh();
  engine::Handle<engine::GameObject> card_;
  std::function<void(bool)> closed_;
  float left_ = 0;
};

}  // namespace startup
