/*
 * Widget counterparts of the factories in TweenCases.h, sharing their names and trailing
 * parameters so that the target's pointer type picks the overload. A null target of the right type
 * yields a null handle, but a bare nullptr would be ambiguous for the overloaded names.
 */
#pragma once
// Tween factories for widgets: graphic colour, element position, group opacity, layout height.
#include "core/tween/TweenCases.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

namespace core {

// GraphicTweenCases
TweenHandle DOFade(engine::Graphic* target, float alpha, float time, float delay = 0, bool unscaled = false,
                   UpdateMethod method = UpdateMethod::Update);
// Blends all of the colour including alpha, so it competes with a DOFade on the same graphic.
TweenHandle DOColor(engine::Graphic* target, engine::Color color, float time, float delay = 0, bool unscaled = false,
                    UpdateMethod method = UpdateMethod::Update);
// ElementTweenCases
TweenHandle DOAnchoredPosition(engine::UIRect* target, engine::Vec2 position, float time, float delay = 0,
                               bool unscaled = false, UpdateMethod method = UpdateMethod::Update);
// Convenience form that moves the graphic's own rect.
TweenHandle DOAnchoredPosition(engine::Graphic* target, engine::Vec2 position, float time, float delay = 0,
                               bool unscaled = false, UpdateMethod method = UpdateMethod::Update);
TweenHandle DOSizeOffset(engine::UIRect* target, engine::Vec2 size, float time, float delay = 0,
                        bool unscaled = false, UpdateMethod method = UpdateMethod::Update);
// Starts from the current fill, so it can continue from wherever an earlier tween stopped.
TweenHandle DOFillAmount(engine::Image* target, float amount, float time, float delay = 0, bool unscaled = false,
                         UpdateMethod method = UpdateMethod::Update);
// UITweenCases
TweenHandle DOFade(engine::WidgetGroup* target, float alpha, float time, float delay = 0, bool unscaled = false,
                   UpdateMethod method = UpdateMethod::Update);
// Animates the preferred height held in the layout hints, not the size of the rect.
TweenHandle DOPreferredHeight(engine::LayoutHints* target, float height, float time, float delay = 0,
                              bool unscaled = false, UpdateMethod method = UpdateMethod::Update);

}  // namespace core
