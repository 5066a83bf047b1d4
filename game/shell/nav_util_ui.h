#pragma once

#include <string>

#include "engine/scene/audio_source.h"
#include "game/shell/engine_names.h"

/// The interface's share of NavUtil; the path finder declares the rest.
namespace game::NavUtil {

/// A point of the interface in screen pixels.
Vec3 WorldToScreenPoint(const Vec3& position);
/// The point of the interface that lies over a point of the scene.
Vec3 worldpos_to_uipos(const Vec3& pos);
/// The local position that puts `parentObj` over a point of the scene.
Vec3 worldpos_to_localpos(const Vec3& pos, const Object& parentObj);

/// Restarts the source with that interface sound; leaves it alone when there is no such sound.
engine::AudioSource& PlaySound(engine::AudioSource& source, const std::string& name);

/// Springs the scroll view on `obj` to where its content starts, shifted sideways by `right_limit - offset_x`
/// for sign 1, by `left_limit - offset_x` for sign 0, and else by `offset_x`.
void AdjustScrollview(Object& obj, float left_limit, float right_limit, float offset_x, int sign);
/// The right or bottom edge of the content is in view. False for an object that is no scroll view.
bool IsScrollviewEnd(const Object& obj);

}  // namespace game::NavUtil
