#include "ui/FloatingCloud.h"

#include <cmath>

#include "core/tween/Tween.h"
#include "core/tween/TweenCases.h"
#include "core/tween/UITweenCases.h"
#include "engine/platform/Motion.h"
#include "core/util/Hash.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIRect.h"
#include "meta/currency/CurrencyController.h"
#include "ui/UIAnimations.h"

namespace ui {

using engine::GameObject;
using engine::UIRect;
using engine::Vec2;

FloatingCloudSettings::FloatingCloudSettings(std::string n, core::ObjectTemplate t)
    : name(std::move(n)), elementTemplate(std::move(t)) {}

FloatingCloudSettings::FloatingCloudSettings(std::string n, std::shared_ptr<engine::Sprite> s, Vec2 size)
    : name(std::move(n)), sprite(std::move(s)) {
  // The maker runs long after this constructor, when the settings object may be gone, so it
  // captures its own copy of the pointer and not the member.
  auto picture = sprite;
  elementTemplate = {name, [picture, size](GameObject* parent) {
                       auto* o = GameObject::Create("Cloud Element", parent);
                       UIRect::Of(o)->sizeOffset = size;
                       auto* image = o->Add<engine::Image>();
                       image->sprite = picture;
                       image->preserveAspect = true;
                       image->hitTarget = false;
                       return o;
                     }};
}

FloatingCloudSettings& FloatingCloudSettings::SetAudio(core::ClipRef appear, core::ClipRef collect) {
  appearAudioClip = std::move(appear);
  collectAudioClip = std::move(collect);
  return *this;
}

FloatingCloudSettings& FloatingCloudSettings::SetRadius(float radius) {
  cloudRadius = radius;
  return *this;
}

// The state of one spawn. kind points into the registry, so the animation must be stopped before
// its registry entry is destroyed; Clear keeps that order.
struct FloatingCloud::Animation {
  Data* kind = nullptr;
  engine::Handle<UIRect> spawnRect, targetRect;
  int elementsAmount = 0;
  std::vector<engine::Handle<UIRect>> elements;
  core::SimpleCallback onCurrencyHittedTarget;
  engine::Handle<GameObject> fakeTarget;
  core::TweenCollectionHandle tweens;
  // Set by the first landing, so the callback runs once however many elements follow.
  bool hitTarget = false;
  int finished = 0;

  // Collects the tweens for Stop to kill; an empty handle is left out.
  void Add(const core::TweenHandle& h) {
    if (h) tweens = tweens + h;
  }
  void Stop() {
    core::TweenExtensions::KillActive(tweens);
    for (auto& e : elements)
      if (UIRect* r = e.Get(); r && kind && kind->pool) {
        r->transform().SetParent(kind->pool->ObjectsContainer());
        r->gameObject().SetActive(false);
      }
    if (GameObject* f = fakeTarget.Get()) engine::Destroy(f);
  }
};

// The configured cases go first, so a currency with the same name as one of them is refused as a
// duplicate and the case stays.
void FloatingCloud::Init() {
  for (const auto& c : floatingCloudCases) RegisterCase(c);
  for (meta::Currency& c : meta::CurrencyController::Currencies()) {
    if (!c.floatingCloud.addToCloud) continue;
    std::string name = meta::CurrencyName(c.currencyType);
    FloatingCloudSettings s = c.floatingCloud.specialTemplate
                                  ? FloatingCloudSettings(name, core::ObjectTemplate{name, c.floatingCloud.specialTemplate})
                                  : FloatingCloudSettings(name, c.icon, {100, 100});
    s.SetAudio(c.floatingCloud.appearAudioClip, c.floatingCloud.collectAudioClip);
    RegisterCase(s);
  }
}

// The sprite is not carried over: the element template already holds what it needs to build an
// element.
void FloatingCloud::RegisterCase(const FloatingCloudSettings& s) {
  Data d;
  d.name = s.name;
  d.elementTemplate = s.elementTemplate;
  d.appearAudioClip = s.appearAudioClip;
  d.collectAudioClip = s.collectAudioClip;
  d.cloudRadius = s.cloudRadius;
  RegisterCase(std::move(d));
}

// The first registration wins. Two different names with the same hash count as duplicates too,
// since the hash is the only key.
void FloatingCloud::RegisterCase(Data d) {
  int32_t hash = core::StringHash(d.name);
  if (registry_.count(hash)) {
    engine::Log::Error("Cloud " + d.name + " already registered!");
    return;
  }
  core::ObjectTemplate t = d.elementTemplate;
  d.pool = std::make_unique<core::Pool>(t, "FloatingCloud_" + d.name);
  // Data lives on the heap, so its address stays the same as the registry grows and
  // Animation::kind stays valid.
  registry_[hash] = std::make_unique<Data>(std::move(d));
}

bool FloatingCloud::IsRegistered(const std::string& name) { return registry_.count(core::StringHash(name)) > 0; }

void FloatingCloud::SpawnCurrency(const std::string& name, UIRect* spawnRect, UIRect* targetRect,
                                  int elementsAmount, const std::string& text, core::SimpleCallback onHit) {
  SpawnCurrency(core::StringHash(name), spawnRect, targetRect, elementsAmount, text, std::move(onHit));
}

namespace {
// A point of the screen in the local units of a rectangle, about its centre.
Vec2 LocalOf(const UIRect& r, Vec2 screen) {
  // Takes the screen length of one local unit along x as the scale for both axes, so it fits a
  // rectangle that is evenly scaled and not rotated. With the origin at (100, 50) and a scale of
  // 2, the screen point (140, 50) gives (20, 0). A scale of zero gives the origin.
  engine::Affine2 m = r.LocalToScreen();
  Vec2 o = m * Vec2{0, 0}, x = m * Vec2{1, 0};
  float unit = (x - o).Length();
  return unit > 0 ? (screen - o) * (1 / unit) : Vec2{};
}
Vec2 ScreenCentre(const UIRect& r) {
  engine::Rect b = r.ScreenBounds();
  return {b.x + b.w / 2, b.y + b.h / 2};
}
}  // namespace

// Does not call onHit when the kind is unknown, a rectangle is null or no element could be
// spawned, so a caller must not count on it in those cases.
void FloatingCloud::SpawnCurrency(int32_t hash, UIRect* spawnRect, UIRect* targetRect, int elementsAmount,
                                  const std::string&, core::SimpleCallback onHit) {
  auto it = registry_.find(hash);
  if (it == registry_.end()) {
    engine::Log::Error("Cloud with hash " + std::to_string(hash) + " isn't registered!");
    return;
  }
  if (!spawnRect || !targetRect) return;
  auto anim = std::make_shared<Animation>();
  anim->kind = it->second.get();
  anim->spawnRect = spawnRect;
  anim->targetRect = targetRect;
  anim->elementsAmount = elementsAmount;
  anim->onCurrencyHittedTarget = std::move(onHit);

  // The coins fly to a stand-in, so a target laid out again meanwhile does not pull them away.
  auto* fake = GameObject::Create("Fake Target", targetRect->gameObject().parent());
  auto* fr = UIRect::Of(fake);
  fr->anchorMin = targetRect->anchorMin;
  fr->anchorMax = targetRect->anchorMax;
  fr->pivot = targetRect->pivot;
  fr->anchoredPosition = targetRect->anchoredPosition;
  fr->sizeOffset = targetRect->sizeOffset;
  fake->transform().SetLocalScale(targetRect->transform().localScale());
  fake->transform().SetLocalRotation(targetRect->transform().localRotation());
  anim->fakeTarget = fake;
  if (anim->kind->appearAudioClip) core::AudioController::PlaySound(anim->kind->appearAudioClip);

  Vec2 from = LocalOf(*fr, ScreenCentre(*spawnRect));
  // The animation holds the tweens, so a shared pointer in their callbacks would close a ring and
  // keep it alive.
  std::weak_ptr<Animation> weak = anim;
  for (int i = 0; i < elementsAmount; ++i) {
    GameObject* e = anim->kind->pool->GetPooledObject();
    if (!e) continue;
    e->transform().SetParent(fake);
    e->transform().SetLocalRotation({});
    // A pooled element comes back from its last flight shrunk to half size, so the scale is set
    // again.
    e->transform().SetLocalScale({1, 1, 1});
    auto* er = UIRect::Of(e);
    er->anchorMin = er->anchorMax = {0.5f, 0.5f};
    er->anchoredPosition = from;
    e->SetActive(true);
    anim->elements.emplace_back(er);
    if (auto* g = e->Get<engine::Graphic>()) {
      g->color = engine::Color::White().WithAlpha(0);
      anim->Add(core::DOFade(g, 1, 0.2f, 0, true));
    }
    float t = engine::Random::Range(0.6f, 0.8f);
    // The square root spreads the elements evenly over the disc; without it they would crowd the
    // centre. A random value of 0.25 gives half the radius, and that inner disc holds a quarter of
    // the area.
    float a = engine::Random::Range(0.f, 6.2831853f), r = anim->kind->cloudRadius * std::sqrt(engine::Random::Value());
    // Under reduced motion a coin does not scatter: it waits where it appears.
    Vec2 burst = engine::Motion::Reduced() ? from : from + Vec2{std::cos(a) * r, std::sin(a) * r};
    engine::Handle<UIRect> eh(er);
    auto move = core::DOAnchoredPosition(er, burst, t, 0, true);
    if (!move) continue;
    move->SetEasing(core::Ease::Type::CubicOut)->OnComplete([weak, eh] {
      auto anim = weak.lock();
      UIRect* er = eh.Get();
      if (!anim || !er) return;
      // Shrinking and flying home start together after 0.1 s; the shrink ends at 0.4 s and the
      // flight at 0.6 s, so the element lands small.
      auto shrink = core::DOScale(&er->gameObject(), 0.5f, 0.3f, 0.1f, true);
      if (shrink) shrink->SetEasing(core::Ease::Type::ExpoIn);
      anim->Add(shrink);
      auto home = core::DOAnchoredPosition(er, {0, 0}, 0.5f, 0.1f, true);
      if (!home) return;
      EaseFlight(home.get(), core::Ease::Type::SineIn);
      home->OnComplete([weak, eh] {
        auto anim = weak.lock();
        if (!anim) return;
        if (!anim->hitTarget) {
          anim->hitTarget = true;
          if (anim->onCurrencyHittedTarget) anim->onCurrencyHittedTarget();
        }
        if (anim->kind->collectAudioClip) core::AudioController::PlaySound(anim->kind->collectAudioClip);
        if (UIRect* target = anim->targetRect.Get())
          anim->Add(core::DOPushScale(&target->gameObject(), {1.2f, 1.2f, 1.2f}, {1, 1, 1}, 0.15f, 0.1f,
                                      core::Ease::Type::Linear, core::Ease::Type::Linear, 0, true));
        if (UIRect* er = eh.Get()) {
          er->transform().SetParent(anim->kind->pool->ObjectsContainer());
          er->gameObject().SetActive(false);
        }
        // With 5 elements the fifth landing ends the animation. The locked pointer keeps it alive
        // while the list drops it.
        if (++anim->finished >= anim->elementsAmount) OnAnimationFinished(anim.get());
      });
      anim->Add(home);
    });
    anim->Add(move);
  }
  if (anim->elements.empty()) {
    if (GameObject* f = anim->fakeTarget.Get()) engine::Destroy(f);
    return;
  }
  animations_.push_back(anim);
}

void FloatingCloud::OnAnimationFinished(Animation* animation) {
  for (size_t i = 0; i < animations_.size(); ++i)
    if (animations_[i].get() == animation) {
      if (GameObject* f = animation->fakeTarget.Get()) engine::Destroy(f);
      animations_.erase(animations_.begin() + static_cast<long>(i));
      return;
    }
}

// The list is emptied first, so nothing can change it while the loop runs. Stopping comes before
// the pools go, because Stop returns elements to them, and the registry goes last because the
// animations point into it.
void FloatingCloud::Clear() {
  auto running = std::move(animations_);
  animations_.clear();
  for (auto& a : running) a->Stop();
  for (auto& [hash, d] : registry_)
    if (d->pool) core::PoolManager::DestroyPool(d->pool.get());
  registry_.clear();
}

}  // namespace ui
