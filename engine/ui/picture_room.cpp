/*
 * Keeps a request for picture room in each world, and passes object trees on to whichever preparer
 * is installed.
 */
#include "engine/ui/picture_room.h"

#include <utility>

#include "engine/core/scene_changes.h"
#include "engine/core/world.h"

namespace engine::ui {
namespace {

// Shared by all worlds, unlike the request; built on first use.
std::function<void(const Object&)>& Preparer() {
    static std::function<void(const Object&)> preparer;
    return preparer;
}

}  // namespace

void PictureRoom::Reserve(float screens) {
    PictureRoom& room = World::Current().Service<PictureRoom>();
    room.scene_ = SceneChanges::Current();
    room.screens_ = screens;
}

float PictureRoom::Reserved() {
    const PictureRoom& room = World::Current().Service<PictureRoom>();
    // A request made in an earlier scene no longer matches and counts as 0.
    return room.scene_ == SceneChanges::Current() ? room.screens_ : 0;
}

void PictureRoom::Prepare(const Object& tree) {
    if (Preparer()) Preparer()(tree);
}

void PictureRoom::SetPreparer(std::function<void(const Object&)> preparer) {
    Preparer() = std::move(preparer);
}

}  // namespace engine::ui
