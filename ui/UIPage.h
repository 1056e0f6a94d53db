#pragma once
// A screen of the game: a page under the controller with its own canvas and a small protocol.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"

namespace ui {

class UIPage;

// Widgets inside a page that follow its state.
class IUIPageElement {
 public:
  virtual ~IUIPageElement() = default;
  virtual void Init(UIPage* page) = 0;
  virtual void OnPageStateChanged(bool state) = 0;
};

// A page that opens as a pop-up window.
class IPopupWindow {
 public:
  virtual ~IPopupWindow() = default;
  virtual bool IsOpened() const = 0;
  // Closes the pop-up with the answer that changes nothing ("stay", "no"), as Escape does;
  // a pop-up without answers just hides its page.
  virtual void Dismiss();
};

// A pop-up that pauses the game while open.
class IPausePopup {
 public:
  virtual ~IPausePopup() = default;
  // Read as the pop-up opens: a page that is the pause only when opened as one says so here.
  virtual bool PausesGame() const { return true; }
};

class UIPage : public engine::Component {
 public:
  bool IsPageDisplayed() const { return isPageDisplayed; }
  // Asked to hide and its hide animation has not closed it yet.
  bool IsPageHiding() const { return isPageHiding; }
  void SetIsPageDisplayed(bool v) { isPageDisplayed = v; }
  engine::Canvas* Canvas() const { return canvas; }
  engine::HitReceiver* PageRaycaster() const { return pageRaycaster; }
  const std::string& DefaultName() const { return defaultName; }
  bool IsCached() const { return isCached; }

  // Collects the page elements among the children, once the page is built.
  virtual void OnSceneSaving();
  virtual void Init() = 0;
  // Must report UIController::OnPageOpened(this).
  virtual void PlayShowAnimation() = 0;
  // Must report UIController::OnPageClosed(this) when done.
  virtual void PlayHideAnimation() = 0;
  virtual void Unload();

  // Used by the controller.
  void CacheComponents();
  void PreparePage();
  void EnableCanvas();
  void DisableCanvas();

 protected:
  // Elements with the component that carries each, so a destroyed one is skipped.
  struct ElementRef {
    engine::Handle<engine::Component> owner;
    IUIPageElement* element = nullptr;
    IUIPageElement* Get() const { return owner ? element : nullptr; }
  };
  std::vector<ElementRef> registeredElements;
  bool isPageDisplayed = false, isPageHiding = false;
  engine::Canvas* canvas = nullptr;
  engine::HitReceiver* pageRaycaster = nullptr;
  std::string defaultName;
  std::vector<ElementRef> pageElements;
  bool isCached = false;
  friend class UIController;
};

// Pop-up pages: open while their canvas is enabled.
class UIPopupPage : public UIPage, public IPopupWindow {
 public:
  bool IsOpened() const override { return canvas && canvas->enabled(); }
};

}  // namespace ui
