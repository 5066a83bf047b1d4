/*
 * Keeps a table from ids to scene objects, so that callers hold plain numbers instead of
 * references. A widget in the update set is placed again on each update, by projecting a scene
 * point to the screen and writing the result as its local position. An id is not handed out twice
 * until the whole table is cleared.
 */
#include "game/battle_view/models/bobjpool.h"

#include "game/shell/lua_helper.h"
#include "game/shell/map_manager.h"

namespace game {

int bobjpool::add(Ref<Object> obj) {
    objs_[tid_].obj = obj;
    return tid_++;
}

void bobjpool::remove(int id) {
    objs_.erase(id);
    update_ids_.erase(id);
}

void bobjpool::clear() { *this = {}; }

void bobjpool::set_type1(int id, int tid, float ypy, float ysc) {
    // An unknown `tid` leaves the widget in whatever mode it had before.
    if (!Find(id) || !Find(tid)) return;
    bobjpool_sub& entry = objs_.at(id);
    entry.type = bobjpool_sub::kFollower;
    entry.tchid = tid;
    entry.ypy = ypy;
    entry.ysc = ysc;
    update_ids_.insert(id);
}

void bobjpool::set_type2(int id, const Vec3& point) {
    if (!Find(id)) return;
    bobjpool_sub& entry = objs_.at(id);
    entry.type = bobjpool_sub::kPinned;
    entry.v = point;
    update_ids_.insert(id);
}

void bobjpool::update() const {
    for (const int id : update_ids_) {
        // `at` finds the entry because an id joins the set only after Find has found it, and
        // remove drops it from both containers.
        const bobjpool_sub& entry = objs_.at(id);
        if (entry.type == bobjpool_sub::kPinned) {
            set_WorldToScreenPoint(id, entry.v);
        } else if (const Object* followed = Find(entry.tchid); followed && entry.obj && entry.obj->active()) {
            const float scale = followed->parent() ? followed->parent()->local_scale().y : 1;
            // With `ypy` 2, `ysc` 1.5 and a parent scale of 2, the point lies 2 + 1.5 * 2 = 5
            // above the followed object.
            set_WorldToScreenPoint(id, followed->position() + engine::kUp * (entry.ypy + entry.ysc * scale));
        }
    }
}

void bobjpool::LookAt(int id, const Vec3& point) const {
    if (Object* object = Find(id)) object->SetRotation(engine::LookRotation(point - object->position()));
}

void bobjpool::set_WorldToScreenPoint(int id, const Vec3& point) const {
    set_localPosition(id, LuaHelper::GetMapManager()->WorldToScreenPoint(point));
}

Object* bobjpool::Find(int id) const {
    const auto found = objs_.find(id);
    return found == objs_.end() ? nullptr : found->second.obj.get();
}

void bobjpool::Write(int id, void (Object::*setter)(const Vec3&), const Vec3& value) const {
    if (Object* object = Find(id)) (object->*setter)(value);
}

}  // namespace game
