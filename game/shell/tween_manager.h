#pragma once

#include "game/shell/singleton.h"

namespace game {

/// Starts one-shot animations of interface objects. Each replaces the object's running tween of its kind and
/// ignores an empty object. Times are in seconds.
class TweenManager : public Singleton<TweenManager>, public engine::Tracked {
public:
    /// Any other `effect` leaves the tween's easing as it was.
    enum Effect { kLinear, kEaseIn, kEaseOut, kEaseInOut, kBounceIn, kBounceOut };

    static void Add_Tween_Postion(Ref<Object> obj, float duration, const Vec3& from, const Vec3& to,
                                  int effect = kEaseInOut, float delay = 0);
    static void Add_Tween_Alpha(Ref<Object> obj, float duration, float from, float to,
                                int effect = kEaseInOut, float delay = 0);
    static void Add_Tween_Scale(Ref<Object> obj, float duration, const Vec3& from, const Vec3& to,
                                int effect = kEaseInOut, float delay = 0);
};

}  // namespace game
