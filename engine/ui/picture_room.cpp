#include "engine/ui/picture_room.h"

#include <utility>

namespace engine::ui {
namespace {

std::function<void(const Object&)>& Preparer() {
    static std::function<void(const Object&)> preparer;
    return preparer;
}

}  // namespace

void PictureRoom::Prepare(const Object& tree) {
    if (Preparer()) Preparer()(tree);
}

void PictureRoom::SetPreparer(std::function<void(const Object&)> preparer) {
    Preparer() = std::move(preparer);
}

}  // namespace engine::ui
