#pragma once

#include <set>
#include <unordered_map>

#include "game/shell/engine_names.h"

namespace game {

/// Hands out ids for objects, moves them by id, and keeps widgets over points of the scene. It owns no
/// object. An id that is unknown, or whose object is gone, is ignored and reads as zero.
class bobjpool {
public:
    /// Ids count from 0.
    int add(Ref<Object> obj);
    void remove(int id);
    /// Also restarts the ids.
    void clear();

    /// The widget follows entry `tid`, raised by `ypy` plus `ysc` times the height scale of that entry's
    /// parent.
    void set_type1(int id, int tid, float ypy, float ysc);
    /// The widget stays over a point of the scene.
    void set_type2(int id, const Vec3& point);
    /// Places those widgets, in interface units from the screen's bottom left.
    void update() const;

    Vec3 get_localPosition(int id) const { return Read(id, &Object::local_position); }
    Vec3 get_position(int id) const { return Read(id, &Object::position); }
    Vec3 get_localEulerAngles(int id) const { return Read(id, &Object::local_euler_angles); }
    Vec3 get_eulerAngles(int id) const { return Read(id, &Object::euler_angles); }
    Vec3 get_localScale(int id) const { return Read(id, &Object::local_scale); }
    void set_localPosition(int id, const Vec3& value) const { Write(id, &Object::SetLocalPosition, value); }
    void set_position(int id, const Vec3& value) const { Write(id, &Object::SetPosition, value); }
    void set_localEulerAngles(int id, const Vec3& value) const {
        Write(id, &Object::SetLocalEulerAngles, value);
    }
    void set_eulerAngles(int id, const Vec3& value) const { Write(id, &Object::SetEulerAngles, value); }
    void set_localScale(int id, const Vec3& value) const { Write(id, &Object::SetLocalScale, value); }
    void LookAt(int id, const Vec3& point) const;
    /// Places the widget over the point, once.
    void set_WorldToScreenPoint(int id, const Vec3& point) const;

private:
    struct bobjpool_sub {
        enum Kind { kPlain, kFollower, kPinned };

        Ref<Object> obj;
        Kind type = kPlain;
        int tchid = 0;  ///< The entry it follows.
        float ypy = 0;
        float ysc = 0;
        Vec3 v;  ///< The point it is pinned to.
    };

    Object* Find(int id) const;
    void Write(int id, void (Object::*setter)(const Vec3&), const Vec3& value) const;
    template <class Getter>
    Vec3 Read(int id, Getter getter) const {
        const Object* object = Find(id);
        return object ? (object->*getter)() : Vec3();
    }

    int tid_ = 0;
    std::unordered_map<int, bobjpool_sub> objs_;
    std::set<int> update_ids_;
};

}  // namespace game
