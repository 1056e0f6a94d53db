/*
 * Implements the widget tweens, each as a pair of small lambdas that read and write one field. On
 * reads the start value through the getter, builds a ValueCase around the setter and starts it.
 * The component's game object becomes the parent and the component itself the target, so
 * validation considers both.
 */
#include "core/tween/UITweenCases.h"

namespace core {

using engine::Color;
using engine::Handle;
using engine::Vec2;

namespace {
// A value case on a component: stops by itself when the component or its object goes.
template <class C, class V, class Get, class Set>
TweenHandle On(C* target, V result, Get get, Set set, float time, float delay, bool unscaled, UpdateMethod m) {
  // Must come before the getter and gameObject() below, which dereference the target. Callers
  // receive a null handle.
  if (!target) return nullptr;
  Handle<C> h(target);
  // Holds a handle and not the raw pointer, because the setter runs long after this call returns.
  auto apply = [h, set](const V& v) { set(*h.Get(), v); };
  // The getter runs here, once, so the start is the value at the time of the call and not at the
  // end of the delay.
  auto c = std::make_shared<ValueCase<V, decltype(apply)>>(&target->gameObject(), target, get(*target), result, apply);
  return StartCase(c, time, delay, unscaled, m);
}
}  // namespace

TweenHandle DOFade(engine::Graphic* t, float alpha, float time, float delay, bool unscaled, UpdateMethod m) {
  // Only alpha is touched; the tint can be changed meanwhile.
  return On(t, alpha, [](engine::Graphic& g) { return g.color.a; }, [](engine::Graphic& g, float a) { g.color.a = a; },
            time, delay, unscaled, m);
}

TweenHandle DOColor(engine::Graphic* t, Color color, float time, float delay, bool unscaled, UpdateMethod m) {
  return On(t, color, [](engine::Graphic& g) { return g.color; }, [](engine::Graphic& g, Color c) { g.color = c; },
            time, delay, unscaled, m);
}

TweenHandle DOAnchoredPosition(engine::UIRect* t, Vec2 p, float time, float delay, bool unscaled, UpdateMethod m) {
  return On(t, p, [](engine::UIRect& r) { return r.anchoredPosition; },
            [](engine::UIRect& r, Vec2 v) { r.anchoredPosition = v; }, time, delay, unscaled, m);
}

TweenHandle DOAnchoredPosition(engine::Graphic* t, Vec2 p, float time, float delay, bool unscaled, UpdateMethod m) {
  // A graphic's position lives in its UIRect, so the tween is tied to that rect. The null test is
  // needed here because uiRect() is called before On can check anything.
  return t ? DOAnchoredPosition(t->uiRect(), p, time, delay, unscaled, m) : nullptr;
}

TweenHandle DOSizeOffset(engine::UIRect* t, Vec2 s, float time, float delay, bool unscaled, UpdateMethod m) {
  return On(t, s, [](engine::UIRect& r) { return r.sizeOffset; },
            [](engine::UIRect& r, Vec2 v) { r.sizeOffset = v; }, time, delay, unscaled, m);
}

TweenHandle DOFillAmount(engine::Image* t, float amount, float time, float delay, bool unscaled, UpdateMethod m) {
  // The amount is written as given, with no clamping at this point.
  return On(t, amount, [](engine::Image& i) { return i.fillAmount; }, [](engine::Image& i, float v) { i.fillAmount = v; },
            time, delay, unscaled, m);
}

TweenHandle DOFade(engine::WidgetGroup* t, float alpha, float time, float delay, bool unscaled, UpdateMethod m) {
  // Fades the group through its single alpha and leaves the colours of the graphics alone.
  return On(t, alpha, [](engine::WidgetGroup& g) { return g.alpha; }, [](engine::WidgetGroup& g, float a) { g.alpha = a; },
            time, delay, unscaled, m);
}

TweenHandle DOPreferredHeight(engine::LayoutHints* t, float h, float time, float delay, bool unscaled, UpdateMethod m) {
  return On(t, h, [](engine::LayoutHints& e) { return e.preferredHeight; },
            [](engine::LayoutHints& e, float v) { e.preferredHeight = v; }, time, delay, unscaled, m);
}

}  // namespace core
