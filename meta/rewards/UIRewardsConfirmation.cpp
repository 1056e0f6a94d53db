/*
 * Lists reward previews on a pop-up page, animates them in and out on unscaled time, and tells the
 * callers when the page has closed. Display fills the page before it asks the UI controller to
 * show it, because PlayShowAnimation works on the entries already built. PlayHideAnimation starts
 * the shrinking and a delayed close, which runs the stored callbacks and then reports the page
 * closed. Tweens and taps reach their objects through handles, since an object may be gone by the
 * time they fire.
 */
#include "meta/rewards/UIRewardsConfirmation.h"

#include <algorithm>

#include "core/audio/AudioController.h"
#include "core/tween/Tween.h"
#include "core/tween/TweenCases.h"
#include "core/tween/UITweenCases.h"
#include "ui/UIController.h"
#include "ui/UIExtensions.h"

namespace meta {

using core::Ease;
using core::TweenExtensions::KillActive;

// A missing preview or a null icon gives the default sprite, so the template's own picture does
// not stay. The widget group is added when absent because the page fades the entry through it.
// OnInitialized comes last, so an override finds the preview, picture and text in place.
void UIRewardPreviewBehavior::Init(std::shared_ptr<IRewardPreview> preview, const std::shared_ptr<engine::Sprite>& defaultSprite) {
  preview_ = std::move(preview);
  group_ = gameObject().Get<engine::WidgetGroup>();
  if (!group_) group_ = gameObject().Add<engine::WidgetGroup>();
  if (image) {
    std::shared_ptr<engine::Sprite> icon = preview_ ? preview_->Icon() : nullptr;
    image->sprite = icon ? icon : defaultSprite;
  }
  if (text && preview_) text->text = preview_->Text();
  OnInitialized();
}

namespace {

// A value animated through steps, each from where the last ended: {to, duration, easing}.
struct Step {
  float to, duration;
  Ease::Type ease;
};
float Through(float from, const std::vector<Step>& steps, float t) {
  for (const Step& s : steps) {
    if (t < s.duration) return from + (s.to - from) * Ease::Interpolate(s.duration > 0 ? t / s.duration : 1, s.ease);
    t -= s.duration;
    from = s.to;
  }
  return from;
}
float Total(const std::vector<Step>& steps) {
  float sum = 0;
  for (const Step& s : steps) sum += s.duration;
  return sum;
}
// Drives `apply` through the steps after `delay`, on unscaled time, for as long as `owner` lives.
core::TweenHandle Animate(engine::GameObject* owner, float from, std::vector<Step> steps, float delay,
                          std::function<void(float)> apply) {
  // Sets the start value now, so the object does not show an old one while the delay runs.
  apply(from);
  float total = Total(steps);
  // The tween goes from 0 to the summed duration in that same number of seconds, so its value
  // serves as the elapsed time Through expects.
  auto h = core::DoFloatOn(owner, 0, total, total, [from, steps, apply](float t) { apply(Through(from, steps, t)); }, delay,
                           true);
  // Lands on the exact final value, whatever moment the last update fell on.
  if (h) h->OnComplete([from, steps, apply, total] { apply(Through(from, steps, total)); });
  return h;
}
// The object whose scale is animated: the picture, or the whole entry when it has none.
engine::GameObject* ImageObject(UIRewardPreviewBehavior* b) { return b->image ? &b->image->gameObject() : &b->gameObject(); }

}  // namespace

// The callback is stored only once the page is found. After a false return it will not run, so the
// caller has to carry on by itself.
bool UIRewardsConfirmation::Display(const RewardPreviews& previews, core::SimpleCallback closeCallback) {
  if (previews.empty() || !ui::UIController::Instance() || !ui::UIController::HasPage<UIRewardsConfirmation>()) return false;
  auto* page = ui::UIController::GetPage<UIRewardsConfirmation>();
  if (!page) return false;
  if (closeCallback) page->closeCallbacks_.push_back(std::move(closeCallback));
  page->Fill(previews);
  ui::UIController::ShowPage(page);
  return true;
}

void UIRewardsConfirmation::Fill(const RewardPreviews& previews) {
  // A display while the page is open replaces the list instead of adding to it.
  Clear();
  RewardPreviews sorted = previews;
  // The sort is stable, so previews of equal order keep the order in which the rewards gave them.
  std::stable_sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a->SortingOrder() < b->SortingOrder(); });
  if (!rewardsContainerTransform) return;
  for (auto& p : sorted) {
    const PreviewTemplate& custom = p->GetCustomUITemplate();
    // A preview's own template wins over the page's common one; with neither, the preview is
    // skipped.
    const PreviewTemplate& build = custom ? custom : rewardUITemplate;
    engine::GameObject* o = build ? build(&rewardsContainerTransform->gameObject()) : nullptr;
    if (!o) continue;
    o->transform().SetLocalPosition({0, 0, 0});
    o->transform().SetLocalRotation({});
    o->transform().SetLocalScale({1, 1, 1});
    auto* behavior = o->Get<UIRewardPreviewBehavior>();
    if (!behavior) behavior = o->Add<UIRewardPreviewBehavior>();
    behavior->Init(p, defaultRewardSprite);
    rewards_.push_back({engine::Handle<UIRewardPreviewBehavior>(behavior), p, nullptr, nullptr});
  }
}

void UIRewardsConfirmation::Clear() {
  for (Entry& e : rewards_) {
    // The tweens stop before their object is switched off and destroyed.
    KillActive(e.FadeTweenCase);
    KillActive(e.ScaleTweenCase);
    if (UIRewardPreviewBehavior* b = e.Behavior.Get()) {
      // Out of the grid at once; the object goes at the end of the frame.
      b->gameObject().SetActive(false);
      engine::Destroy(&b->gameObject());
    }
  }
  rewards_.clear();
}

void UIRewardsConfirmation::Init() {
  if (!backgroundImage) return;
  engine::Handle<UIRewardsConfirmation> self(this);
  ui::UIExtensions::AddEvent(&backgroundImage->gameObject(), engine::PointerEventKind::PointerUp, [self](const engine::WidgetEvent&) {
    if (!self) return;
    core::AudioController::PlayNamed(&core::AudioClips::buttonSound);
    ui::UIController::HidePage(self.Get());
  });
}

// Starts the entries one after another, then the closing hint. It reports the page as opened at
// once, while the entries are still appearing.
void UIRewardsConfirmation::PlayShowAnimation() {
  KillActive(closeCase_);  // a display during the hide keeps the page open
  size_t n = rewards_.size();
  // Six previews keep cells of 300 at full scale; seven get cells of 200 at scale 0.8.
  bool small = n >= static_cast<size_t>(kShrinkAt);
  if (rewardsGrid) rewardsGrid->cellSize = small ? engine::Vec2{200, 200} : engine::Vec2{300, 300};
  rewardItemScale = small ? 0.8f : 1.f;
  for (size_t i = 0; i < n; ++i) {
    Entry& e = rewards_[i];
    UIRewardPreviewBehavior* b = e.Behavior.Get();
    if (!b) continue;
    KillActive(e.FadeTweenCase);
    KillActive(e.ScaleTweenCase);
    b->gameObject().transform().SetLocalScale({rewardItemScale, rewardItemScale, 1});
    // The first entry starts after 0.1 s and the third after 0.3 s; alpha 0 keeps each group
    // invisible until its turn.
    float delay = (i + 1) * 0.1f;
    engine::WidgetGroup* g = b->Group();
    if (g) {
      g->alpha = 0;
      e.FadeTweenCase = core::DOFade(g, 1, 0.45f, delay, true);
    }
    engine::GameObject* img = ImageObject(b);
    engine::Handle<engine::GameObject> imgHandle(img);
    // The pop takes 0.15 + 0.2 + 0.1 = 0.45 s, as long as the fade beside it.
    e.ScaleTweenCase = Animate(img, 1, {{1.1f, 0.15f, Ease::Type::SineOut}, {0.95f, 0.2f, Ease::Type::Linear}, {1, 0.1f, Ease::Type::SineOut}},
                               delay, [imgHandle](float s) {
                                 if (imgHandle) imgHandle->transform().SetLocalScale({s, s, 1});
                               });
  }
  KillActive(textFade_);
  if (tapToClaimText) {
    tapToClaimText->color.a = 0;
    // The hint waits for the entries: with three, the last fade ends at 0.3 + 0.45 = 0.75 s and
    // the hint starts at 0.8 s. An empty page shows it without delay.
    float delay = n ? n * 0.1f + 0.5f : 0.f;
    textFade_ = core::DOFade(tapToClaimText, 1, 0.2f, delay, true);
    if (textFade_) textFade_->SetEasing(Ease::Type::CubicInOut);
  }
  if (displayAudioClip) core::AudioController::PlaySound(displayAudioClip);
  ui::UIController::OnPageOpened(this);
}

void UIRewardsConfirmation::PlayHideAnimation() {
  for (Entry& e : rewards_) {
    UIRewardPreviewBehavior* b = e.Behavior.Get();
    if (!b) continue;
    KillActive(e.FadeTweenCase);
    KillActive(e.ScaleTweenCase);
    if (engine::WidgetGroup* g = b->Group()) {
      // A close during the fade-in starts the fade-out from full alpha.
      g->alpha = 1;
      e.FadeTweenCase = core::DOFade(g, 0, 0.28f, 0, true);
    }
    engine::GameObject* img = ImageObject(b);
    engine::Handle<engine::GameObject> imgHandle(img);
    // The width is held at its current value and only the height moves, so the picture folds flat.
    float sx = img->transform().localScale().x;
    e.ScaleTweenCase = Animate(img, img->transform().localScale().y,
                               {{1.1f, 0.05f, Ease::Type::SineIn}, {0, 0.15f, Ease::Type::SineOut}}, 0.1f,
                               [imgHandle, sx](float s) {
                                 if (imgHandle) imgHandle->transform().SetLocalScale({sx, s, 1});
                               });
  }
  engine::Handle<UIRewardsConfirmation> self(this);
  auto close = [self] {
    UIRewardsConfirmation* page = self.Get();
    if (!page) return;
    // The list is moved out before the calls, so a callback that opens the page again adds to a
    // fresh list and not to the one being walked.
    auto callbacks = std::move(page->closeCallbacks_);
    page->closeCallbacks_.clear();
    for (auto& cb : callbacks)
      if (cb) cb();
    // The handle is checked again because a callback may have destroyed the page.
    if (self) ui::UIController::OnPageClosed(self.Get());
  };
  KillActive(closeCase_);
  // With no entries there is no animation to wait for, so the page closes within this call.
  if (rewards_.empty()) {
    close();
    return;
  }
  // Matches the shrinking: 0.1 s of delay plus 0.05 + 0.15 s of steps is 0.3 s.
  closeCase_ = core::Tween::DelayedCall(0.3f, close, true);
}

// Stops the pending close with the other tweens; callbacks still stored are not run from here.
void UIRewardsConfirmation::OnDestroy() {
  KillActive(textFade_);
  KillActive(closeCase_);
  Clear();
}

}  // namespace meta
