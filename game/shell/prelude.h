#pragma once

// What nearly every screen needs, with the engine's names unqualified. For source files and screen headers
// only.

#include <fmt/core.h>

#include "engine/core/color.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/ui/grid.h"
#include "engine/ui/hit_area.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/popup_list.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text_input.h"
#include "engine/ui/texture.h"
#include "engine/ui/tween.h"
#include "game/data/tables/text_tables.h"
#include "game/shell/b_event_listener.h"
#include "game/shell/gui_root.h"
#include "game/shell/lua_helper.h"
#include "game/shell/row_list.h"
#include "game/shell/shell_hooks.h"
#include "game/shell/time_util.h"
#include "game/shell/timer_manager.h"
#include "game/shell/tween_manager.h"

namespace game {

namespace ui = engine::ui;

using engine::Color;
using engine::Log;
using engine::Random;
using engine::Time;

using ui::Grid;
using ui::HitBox;
using ui::HitCircle;
using ui::Label;
using ui::Panel;
using ui::PopupList;
using ui::ProgressBar;
using ui::ScrollView;
using ui::Slider;
using ui::Sprite;
using ui::TextInput;
using ui::Texture;
using ui::TweenAlpha;
using ui::TweenPosition;
using ui::TweenScale;
using ui::Widget;

}  // namespace game
