#pragma once
// The registry of pages: finds them, makes cached ones, shows and hides them by kind, and
// tracks the open pop-ups (freezing game time while a pause pop-up is open).
#include <functional>
#include <map>
#include <string>
#include <typeindex>
#include <vector>

#include "core/tween/TweenCase.h"
#include "core/util/Event.h"
#include "engine/render/Camera.h"
#include "engine/scene/StaticState.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/NotchSaveArea.h"
#include "ui/UIPage.h"

namespace ui {

using PageKind = std::type_index;
using PageCallback = std::function<void(UIPage*, PageKind)>;
using PopupWindowCallback = std::function<void(IPopupWindow*, bool)>;

// The coin-flight effect the controller starts and stops.
class ICurrencyCloud {
 public:
  virtual ~ICurrencyCloud() = default;
  virtual void Init() = 0;
  virtual void Clear() = 0;
};

struct PageData {
  // type_index has no default constructor, so void stands in as a kind that no page can have.
  std::type_index kind = typeid(void);
  std::function<engine::GameObject*(engine::GameObject* parent)> pageTemplate;  // builds the page's object
  // When true, the page is destroyed after each close and built anew on the next request, losing
  // its state; false keeps the built page registered.
  bool autoDestroy = true;
  // Ties the template to its key. The object built has to carry a page whose class is exactly T; a
  // subclass is refused when the page is made.
  template <class T>
  static PageData Of(std::function<engine::GameObject*(engine::GameObject*)> build, bool autoDestroy = true) {
    return {typeid(T), std::move(build), autoDestroy};
  }
};

struct CachedPages {
  std::vector<PageData> pages;
  class UIController* controller = nullptr;
  // Points into the vector, so adding or removing entries may invalidate the result; use it at
  // once.
  const PageData* Find(PageKind kind) const;
};

// Readable class name of a page kind, without namespaces.
std::string KindName(PageKind kind);

class UIController : public engine::Component {
 public:
  ICurrencyCloud* currencyCloud = nullptr;
  engine::NotchSaveArea notchSaveArea;
  CachedPages cachedPages;
  // When false, pause pop-ups are still tracked and reported, but game time is left alone.
  bool usePausePopups = true;

  void Init();
  void InitPages();

  template <class T>
  static void ShowPage() { ShowPage(typeid(T)); }
  static void ShowPage(UIPage* page);
  template <class T>
  static void HidePage(core::SimpleCallback onPageClosed = nullptr) { HidePage(PageKind(typeid(T)), std::move(onPageClosed)); }
  static void HidePage(UIPage* page, core::SimpleCallback onPageClosed = nullptr);
  template <class T>
  static T* GetPage() { return dynamic_cast<T*>(GetPage(typeid(T))); }
  template <class T>
  static bool HasPage() { return HasPage(typeid(T)); }
  template <class T>
  static bool IsDisplayed() { return IsDisplayed(typeid(T)); }
  template <class T>
  static void DisablePage() { DisablePage(typeid(T)); }
  static void ResetPages();
  static void OnPageOpened(UIPage* page);
  static void OnPageClosed(UIPage* page);
  static bool IsPopupOpened();
  // A pop-up on screen: opened, or still showing or hiding.
  static bool IsPopupOnScreen();
  // The pop-up opened last and still open, or none.
  static IPopupWindow* TopPopup();
  static bool IsPausePopupOpened();
  static void WaitForPopupsClose(core::SimpleCallback callback);

  // False as well when there is no controller, so it cannot tell a phone from a missing one.
  static bool IsTablet() { return instance_ && instance_->isTablet; }
  static engine::Canvas* MainCanvas() { return mainCanvas_.Get(); }
  static engine::CanvasFit* ScreenScaler() { return screenScaler_.Get(); }
  static float ScaleFactor() { return scaleFactor_; }
  static UIController* Instance() { return instance_; }
  // A fresh list of the pages alive now; changing it does not touch the registry, and its raw
  // pointers are not meant to be stored.
  std::vector<UIPage*> Pages() const;
  std::map<PageKind, UIPage*> PagesLink() const;
  std::vector<IPausePopup*> PausePopups() const;

  // Keep the returned id: it is the only way to take this one handler off again.
  static int OnPageOpenedEvent(PageCallback cb) { return pageOpened_.Subscribe(std::move(cb)); }
  static int OnPageClosedEvent(PageCallback cb) { return pageClosed_.Subscribe(std::move(cb)); }
  // The flag passed along is true on opening and false on closing, so one handler can serve both
  // events.
  static int OnPopupOpenedEvent(PopupWindowCallback cb) { return popupOpened_.Subscribe(std::move(cb)); }
  static int OnPopupClosedEvent(PopupWindowCallback cb) { return popupClosed_.Subscribe(std::move(cb)); }
  static void Unsubscribe(int id);
  static void UnloadStatic();
  static inline const bool resetRegistered_ = engine::StaticState::Register(&UnloadStatic);

  // By kind; the templates above forward here.
  static void ShowPage(PageKind kind);
  static void HidePage(PageKind kind, core::SimpleCallback onPageClosed);
  static UIPage* GetPage(PageKind kind);
  static bool HasPage(PageKind kind);
  static bool IsDisplayed(PageKind kind);
  static void DisablePage(PageKind kind);

 protected:
  void OnDestroy() override;

 private:
  static bool CheckInstance();
  static UIPage* FindRegistered(PageKind kind);
  UIPage* InstantiateCachedPage(PageKind kind);
  void ClosePage(UIPage* page);  // the closed report's steps

  // Pages by handle: one destroyed elsewhere is skipped, never followed.
  using PageRef = engine::Handle<UIPage>;
  std::vector<PageRef> pages;
  std::map<PageKind, PageRef> pagesLink;
  // Kept in order of opening, which TopPopup relies on.
  std::vector<PageRef> popupWindows;
  // A subset of popupWindows; while it has entries, time stays stopped if usePausePopups is set.
  std::vector<PageRef> pausePopups;
  bool isTablet = false;
  core::SimpleCallback localPageClosedCallback;

  static inline UIController* instance_ = nullptr;
  static inline engine::Handle<engine::Canvas> mainCanvas_;
  static inline engine::Handle<engine::CanvasFit> screenScaler_;
  // Screen pixels per canvas unit; stays 1 until InitPages works it out.
  static inline float scaleFactor_ = 1;
  static inline engine::Handle<engine::Camera> camera_;
  static inline core::Event<UIPage*, PageKind> pageOpened_, pageClosed_;
  static inline core::Event<IPopupWindow*, bool> popupOpened_, popupClosed_;
};

}  // namespace ui
