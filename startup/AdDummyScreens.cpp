/*
 * Builds and runs the overlay of test ads: a banner strip, an interstitial and a rewarded video
 * with a button to take the reward and one to refuse it. Build creates the parts hidden, and the
 * show methods only switch them on. A button queues its result in AdsManager, hides its screen and
 * then reports the ad closed. The parts are held by handles, so a call after one was destroyed
 * does nothing.
 */
#include "startup/AdDummyScreens.h"

#include <algorithm>

#include "engine/platform/Language.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/KeyCapture.h"
#include "startup/AdsManager.h"
#include "engine/ui/WidgetKit.h"

namespace startup {

using engine::Color;
using engine::GameObject;

namespace {
// Makes a hidden full-screen panel with a title; the caller adds the buttons and the keys.
GameObject* Screen(GameObject* root, const std::string& name, const std::string& title, Color tint) {
  auto* o = engine::Panel(name, root, tint, false);
  engine::UIRect::Of(o)->Stretch();  // takes every tap while shown
  auto* t = GameObject::Create("Title", o);
  // The anchors span the full width and the size of -80 takes 40 off each side, so the title
  // follows the screen's width.
  engine::Place(t, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {-80, 200}, {0, 260});
  auto* text = t->Add<engine::Text>();
  text->text = title;
  text->fontSize = 72;
  text->wrap = true;  // the longest title fits a narrow screen
  text->color = Color::White();
  o->SetActive(false);
  return o;
}
}  // namespace

AdDummyController* AdDummyController::Build(const AdsSettings& settings) {
  auto* root = GameObject::Create("[ADS DUMMY CANVAS]");
  engine::UIRect::Of(root)->Stretch();
  auto* canvas = root->Add<engine::Canvas>();
  canvas->sortingOrder = 900;  // over the pages, under the system messages
  root->Add<engine::CanvasFit>()->referenceResolution = {1080, 1920};
  root->Add<engine::HitReceiver>();
  // The provider that owns the overlay outlives a scene, so the overlay has to as well.
  engine::Runtime::Get().scenes().KeepAcrossScenes(root);
  auto* c = root->Add<AdDummyController>();

  bool top = settings.dummyContainer.bannerPosition == BannerPosition::Top;
  auto* banner = engine::Panel("Banner", root, Color::FromRGBA8(240, 240, 240), false);
  // Anchors and pivot share one edge, y = 1 for the top and 0 for the bottom, so the strip grows
  // inward from it. The height of 100 holds until LateUpdate sets the real one.
  engine::Place(banner, {0, top ? 1.f : 0.f}, {1, top ? 1.f : 0.f}, {0.5f, top ? 1.f : 0.f}, {0, 100});
  auto* bt = engine::Label(banner, engine::Tr("TEST BANNER"), 44);
  bt->color = Color::FromRGBA8(40, 40, 40);
  banner->SetActive(false);
  c->banner_ = banner;

  GameObject* inter = Screen(root, "Interstitial", engine::Tr("TEST INTERSTITIAL"), Color::FromRGBA8(30, 60, 110));
  // The buttons capture a handle instead of the raw pointer, so a click after the controller is
  // gone has no effect.
  engine::Handle<AdDummyController> self(c);
  engine::Button* close = engine::MakeButton(inter, engine::Tr("CLOSE"), Color::FromRGBA8(240, 240, 240), [self] {
    if (self) self->CloseInterstitial();
  }, {420, 140});
  engine::Place(&close->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {420, 140}, {0, -200});
  c->interstitial_ = inter;
  c->intClose_ = close;
  // Each screen has the keys to itself while it stands: Enter and Escape close the break.
  auto* interKeys = inter->Add<engine::KeyCapture>();
  interKeys->confirm = interKeys->back = close;

  GameObject* rv = Screen(root, "Rewarded Video", engine::Tr("TEST REWARDED VIDEO"), Color::FromRGBA8(90, 40, 110));
  engine::Button* rvClose = engine::MakeButton(rv, engine::Tr("CLOSE"), Color::FromRGBA8(240, 240, 240), [self] {
    if (self) self->CloseRewardedVideo();
  }, {420, 140});
  engine::Place(&rvClose->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {420, 140}, {0, -120});
  engine::Button* get = engine::MakeButton(rv, engine::Tr("GET REWARD"), Color::FromRGBA8(120, 210, 110), [self] {
    if (self) self->GetReward();
  }, {520, 160});
  engine::Place(&get->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {520, 160}, {0, -320});
  c->rewarded_ = rv;
  c->rvClose_ = rvClose;
  c->rvGet_ = get;
  // On this screen the two keys differ: confirming takes the reward, going back refuses it.
  auto* rvKeys = rv->Add<engine::KeyCapture>();
  rvKeys->confirm = get;
  rvKeys->back = rvClose;
  return c;
}

void AdDummyController::LateUpdate() {
  // The strip keeps its height in pixels whatever the canvas's scale.
  if (GameObject* b = banner_.Get()) {
    auto* canvas = gameObject().Get<engine::Canvas>();
    float sf = canvas ? canvas->scaleFactor() : 1;
    // Canvas units are pixels divided by the scale: at scale 0.5 the strip is 50 / 0.5 = 100 units
    // high. The lower bound keeps a scale of zero from dividing by zero.
    engine::UIRect::Of(b)->sizeOffset.y = BANNER_HEIGHT / std::max(sf, 1e-3f);
  }
}

void AdDummyController::ShowBanner() {
  if (GameObject* b = banner_.Get()) b->SetActive(true);
}
void AdDummyController::HideBanner() {
  if (GameObject* b = banner_.Get()) b->SetActive(false);
}
void AdDummyController::ShowInterstitial() {
  if (GameObject* o = interstitial_.Get()) o->SetActive(true);
}
void AdDummyController::ShowRewardedVideo() {
  if (GameObject* o = rewarded_.Get()) o->SetActive(true);
}

// An interstitial has nothing to refuse, so closing it reports true. The result is only queued
// here, so the caller's callback runs after the screen is hidden and the close is reported.
void AdDummyController::CloseInterstitial() {
  AdsManager::ExecuteInterstitialCallback(true);
  if (GameObject* o = interstitial_.Get()) o->SetActive(false);
  AdsManager::OnProviderAdClosed(AdProvider::Dummy, AdType::Interstitial);
}

// Leaving without the reward is a result too: the false frees the caller that waits for an answer.
void AdDummyController::CloseRewardedVideo() {
  AdsManager::ExecuteRewardVideoCallback(false);
  if (GameObject* o = rewarded_.Get()) o->SetActive(false);
  AdsManager::OnProviderAdClosed(AdProvider::Dummy, AdType::RewardedVideo);
}

// Same order as the refusal, with true. AdsManager takes one result per request, so whichever
// button comes first decides.
void AdDummyController::GetReward() {
  AdsManager::ExecuteRewardVideoCallback(true);
  if (GameObject* o = rewarded_.Get()) o->SetActive(false);
  AdsManager::OnProviderAdClosed(AdProvider::Dummy, AdType::RewardedVideo);
}

// The handle is tested first, so a destroyed strip or screen counts as not shown.
bool AdDummyController::IsBannerShown() const { return banner_ && banner_->activeSelf(); }
bool AdDummyController::IsInterstitialShown() const { return interstitial_ && interstitial_->activeSelf(); }
bool AdDummyController::IsRewardedVideoShown() const { return rewarded_ && rewarded_->activeSelf(); }

}  // namespace startup
