#include "host/core/asset_loader.h"

#include "host/core/client_console.h"

namespace Tavrin::Client::Loader {
namespace {

struct Slot {
    std::shared_ptr<AssetLoader> loader;
    int unserved = 0;
};

/// Never destroyed: the resource manager, a static of its own, uninstalls its loader as the program ends.
Slot& TheSlot() {
    static Slot* const slot = new Slot;
    return *slot;
}

/// The installed loader, or null after logging and counting that there is none.
AssetLoader* Served(const std::string& path) {
    Slot& slot = TheSlot();
    if (!slot.loader) {
        ++slot.unserved;
        Console::WriteError("no resource loader for " + path);
    }
    return slot.loader.get();
}

}  // namespace

void Install(std::shared_ptr<AssetLoader> loader) { TheSlot().loader = std::move(loader); }

bool Installed() { return TheSlot().loader != nullptr; }

int Unserved() { return TheSlot().unserved; }

std::shared_ptr<const engine::AudioClip> LoadAudioClip(const std::string& path) {
    AssetLoader* loader = Served(path);
    return loader ? loader->LoadAudioClip(path) : nullptr;
}

engine::Ref<engine::Object> LoadSceneObject(const std::string& path) {
    AssetLoader* loader = Served(path);
    return loader ? loader->LoadSceneObject(path) : nullptr;
}

}  // namespace Tavrin::Client::Loader
