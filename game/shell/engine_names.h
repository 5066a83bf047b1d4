#pragma once

// The engine's core vocabulary, unqualified inside `game`. Screens include prelude.h, which adds the widgets.

#include "engine/core/callback.h"
#include "engine/core/object.h"
#include "engine/core/subscription.h"

namespace game {

using engine::Callback;
using engine::Component;
using engine::kForever;
using engine::Object;
using engine::Ref;
using engine::Routine;
using engine::Subscription;
using engine::Vec2;
using engine::Vec3;

/// What a timer, a dialog button or a finished load runs: `{this, &Panel::Close}`, `{kForever,
/// &State::Reset}`.
using Action = Callback<void()>;

}  // namespace game
