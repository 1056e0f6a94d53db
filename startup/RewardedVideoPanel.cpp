/*
 * Shows a countdown card and reports through one callback whether the reward was claimed. Build
 * makes the hidden panel, Show stores the callback and fills left_, and LateUpdate lowers left_
 * while Refresh redraws the card from it. Claim and Close both end in Finish, which hides the
 * panel before it calls back.
 */
#include "startup/RewardedVideoPanel.h"

#include <cmath>

#include "engine/platform/Language.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/KeyCapture.h"
#include "engine/ui/WidgetKit.h"

namespace startup {

using engine::Color;
using engine::GameObject;

RewardedVideoPanel* RewardedVideoPanel::Build() {
  auto* root = GameObject::Create("[REWARDED VIDEO]");
  engine::UIRect::Of(root)->Stretch();
  root->Add<engine::Canvas>()->sortingOrder = 900;  // over the pages, under the connection pop-up
  root->Add<engine::CanvasFit>();
  root->Add<engine::HitReceiver>();
  engine::Runtime::Get().scenes().KeepAcrossScenes(root);
  auto* p = root->Add<RewardedVideoPanel>();
  auto* dim = engine::Panel("Dim", root, Color{0, 0, 0, 0.7f}, false);
  engine::UIRect::Of(dim)->Stretch();  // the game below takes no taps
  // Opaque: the page under it showed through the card (only the dim lets it show).
  auto* card = engine::Panel("Card", root, Color::FromRGBA8(26, 20, 44));
  engine::Place(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {820, 760});
  p->card_ = card;
  p->titleText = engine::Label(card, engine::Tr("Bonus break"), 76);
  p->titleText->color = Color::FromRGBA8(255, 230, 150);
  engine::Place(&p->titleText->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 120}, {0, -50});
  p->countdownText = engine::Label(card, "", 120);
  p->countdownText->color = Color::White();
  engine::Place(&p->countdownText->gameObject(), {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {-80, 200}, {0, 60});
  // The buttons keep a handle rather than the bare pointer, so a click that comes after the panel
  // is gone does nothing.
  engine::Handle<RewardedVideoPanel> self(p);
  p->claimButton = engine::MakeButton(card, engine::Tr("Claim"), Color::FromRGBA8(120, 210, 110), [self] {
    if (self) self->Claim();
  }, {340, 120});
  engine::Place(&p->claimButton->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {340, 120}, {185, 60});
  p->closeButton = engine::MakeButton(card, engine::Tr("Close"), Color::FromRGBA8(180, 170, 220), [self] {
    if (self) self->Close();
  }, {340, 120});
  // Both buttons are 340 wide with centres at -185 and 185, so 30 units stay free between them.
  engine::Place(&p->closeButton->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {340, 120}, {-185, 60});
  // While it shows, the keys answer it alone: Escape closes, Enter claims once ready.
  auto* keys = root->Add<engine::KeyCapture>();
  keys->confirm = p->claimButton;
  keys->back = p->closeButton;
  root->SetActive(false);
  return p;
}

bool RewardedVideoPanel::IsShown() const { return gameObject().activeSelf(); }

void RewardedVideoPanel::Show(std::function<void(bool)> closed) {
  closed_ = std::move(closed);
  left_ = COUNTDOWN;
  gameObject().SetActive(true);
  Refresh();
}

void RewardedVideoPanel::Refresh() {
  bool ready = left_ <= 0;
  if (titleText) titleText->text = ready ? engine::Tr("Reward ready") : engine::Tr("Bonus break");
  if (countdownText) {
    // Rounded up, so 4.2 seconds left reads 5 and 0.3 reads 1; a 0 is not shown before the check
    // mark.
    countdownText->text = ready ? "\u2713" : std::to_string(static_cast<int>(std::ceil(left_)));  // a check mark once ready
    countdownText->color = ready ? Color::FromRGBA8(120, 210, 110) : Color::White();
  }
  if (claimButton) claimButton->interactable = ready;
}

void RewardedVideoPanel::LateUpdate() {
  if (!IsShown()) return;
  if (left_ > 0) {
    left_ -= engine::Time::unscaledDeltaTime();  // a paused game still counts down
    // Also runs on the frame that takes left_ to zero or below, which is what enables Claim; later
    // frames skip the whole block.
    Refresh();
  }
}

void RewardedVideoPanel::Claim() {
  // Tested here as well as on the button, so a direct call during the countdown pays nothing.
  if (IsReady()) Finish(true);
}

void RewardedVideoPanel::Close() {
  // Once the panel is hidden this does nothing, so a Close after a Claim cannot report a second
  // result.
  if (IsShown()) Finish(false);
}

void RewardedVideoPanel::Finish(bool claimed) {
  gameObject().SetActive(false);
  // The callback is moved out and the field emptied before the call, so a callback that calls Show
  // again keeps its new callback and its visible panel.
  auto closed = std::move(closed_);
  closed_ = nullptr;
  if (closed) closed(claimed);
}

}  // namespace startup
