/*
 * Hands the interface's component types to Templates in a single call, so that templates can
 * create them by name. The list is spelled out by hand, so a new component needs both its include
 * and its place in the list here.
 */
#include "engine/core/templates.h"
#include "engine/ui/anchor.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/hit_area.h"
#include "engine/ui/label.h"
#include "engine/ui/narrow.h"
#include "engine/ui/panel.h"
#include "engine/ui/popup_list.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/root.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/solid.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text_input.h"
#include "engine/ui/texture.h"
#include "engine/ui/toggle.h"
#include "engine/ui/tween.h"

namespace engine::ui {

void RegisterComponents() {
    Templates::Register<Anchor, Button, Grid, HitBox, HitCircle, Label, Narrow, Panel, PopupList, ProgressBar,
                        Root, ScrollView, Slider, Solid, Sprite, TextInput, Texture, Toggle, TweenAlpha,
                        TweenPosition, TweenScale, Widget>();
}

}  // namespace engine::ui
