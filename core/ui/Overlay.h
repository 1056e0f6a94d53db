/*
 * Splits the curtain into a static front, Overlay, and interchangeable panels behind IOverlayPanel
 * that do the drawing. Overlay prepares its panel in Awake; later calls go through the current
 * instance. BaseOverlayPanel supplies the canvas switching, the spinner and the single running
 * tween, leaving Init, Show and Hide to the concrete panels.
 */
#pragma once
// A screen curtain for transitions, with a spinner while something loads.
#include "core/tween/Ease.h"
#include "core/tween/TweenCase.h"
#include "engine/math/Gradient.h"
#include "engine/platform/Screen.h"
#include "engine/scene/StaticState.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace core {

// Init must come before Show or Hide, as panels create or look up their widgets there. SetState is
// separate from the animations: the owner calls it around them.
class IOverlayPanel {
 public:
  virtual ~IOverlayPanel() = default;
  virtual bool IsActive() const = 0;
  virtual void Init() = 0;
  virtual void Clear() = 0;
  virtual void Show(float duration, SimpleCallback onCompleted) = 0;
  virtual void Hide(float duration, SimpleCallback onCompleted) = 0;
  virtual void SetState(bool state) = 0;
  virtual void SetLoadingState(bool state) = 0;
};

class BaseOverlayPanel : public engine::Component, public IOverlayPanel {
 public:
  engine::Handle<engine::GameObject> loadingObject;  // a spinner, optional
  bool IsActive() const override;
  void SetState(bool state) override;
  void SetLoadingState(bool state) override;
  // Stops the animation only; the canvas stays on or off as it was.
  void Clear() override { TweenExtensions::KillActive(tweenCase_); }

 protected:
  engine::Canvas* PanelCanvas();
  // Stops the running animation and makes `fade` the panel's, calling back when it ends.
  void Run(TweenHandle fade, Ease::Type easing, SimpleCallback onCompleted);
  // The one animation in progress, null when there is none to stop.
  TweenHandle tweenCase_;
};

// Black, see-through until shown; catches every tap while up.
class DummyOverlayPanel : public BaseOverlayPanel {
 public:
  void Init() override;
  void Show(float duration, SimpleCallback onCompleted) override;
  void Hide(float duration, SimpleCallback onCompleted) override;
  engine::Image* image() const { return image_.Get(); }

 private:
  engine::Handle<engine::Image> image_;
};

// Fades everything under its WidgetGroup together, so the curtain can hold any authored content.
class FadeOverlayPanel : public BaseOverlayPanel {
 public:
  // Read at each Show, so a change applies from the next one.
  Ease::Type showEasingType = Ease::Type::Linear;
  Ease::Type hideEasingType = Ease::Type::Linear;
  void Init() override;
  void Show(float duration, SimpleCallback onCompleted) override;
  void Hide(float duration, SimpleCallback onCompleted) override;

 private:
  engine::Handle<engine::WidgetGroup> group_;
};

// A gradient sheet sliding down over the screen, then on below it.
class SwapOverlayPanel : public BaseOverlayPanel {
 public:
  engine::Image* image = nullptr;  // authored; made when missing
  // Sampled once in Init, so it must be set before then. Its fully opaque keys decide how tall the
  // sheet is.
  engine::Gradient gradient;
  void Init() override;
  void Show(float duration, SimpleCallback onCompleted) override;
  void Hide(float duration, SimpleCallback onCompleted) override;
  float SheetHeight() const { return sheetHeight_; }

 private:
  // In canvas units, computed by Init: the sheet's height, the distance from centre to fully off
  // screen, and the resting position that covers the screen.
  float sheetHeight_ = 0, travel_ = 0, coverY_ = 0;
};

// Needs an instance in the scene. Without one, Show and Clear do nothing, and Hide just calls
// back.
class Overlay : public engine::Component {
 public:
  static void Show(float duration, SimpleCallback onCompleted = nullptr, bool showLoadingAnimation = false);
  static void Hide(float duration, SimpleCallback onCompleted = nullptr);
  static void Clear();
  static Overlay* Instance() { return instance_; }
  // Hands out the raw pointer only while the owner's handle tests true, because an interface
  // pointer cannot tell that its component has gone.
  IOverlayPanel* Panel() const { return panelOwner_ ? panel_ : nullptr; }
  static void UnloadStatic() { instance_ = nullptr; }
  // Initialising this flag is what registers the reset, so that instance_ does not carry over when
  // static state is unloaded.
  static inline const bool resetRegistered_ = engine::StaticState::Register(&UnloadStatic);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  IOverlayPanel* panel_ = nullptr;
  // The same object as panel_, seen as a component; the two must be set together.
  engine::Handle<engine::Component> panelOwner_;
  engine::Handle<engine::GameObject> tempCanvas_;
  static inline Overlay* instance_ = nullptr;
};

}  // namespace core
