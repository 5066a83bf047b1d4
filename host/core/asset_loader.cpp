#include "host/core/asset_loader.h"

#include "host/core/client_console.h"
#include "host/core/client_tools.h"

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

void Unknown(const std::string& path) {
    ++TheSlot().unserved;
    Console::WriteError("no picture at " + path);
}

template <class Picture>
Picture Known(Picture picture, const std::string& path) {
    if (!picture) Unknown(path);
    return picture;
}

template <class Picture>
engine::Routine Deliver(std::shared_ptr<Execute::Runnable<Picture>> task, std::string path,
                        engine::Ref<engine::Object> owner, std::function<void(Picture)> done) {
    engine::Routine wait = task->Waitting();
    co_await wait;
    // The result leaves with the task: take it now.
    if (!task->EnsureExecutedSuccessful()) {
        ++TheSlot().unserved;
        co_return;
    }
    if (Known(task->result(), path) && owner) done(task->result());
}

template <class Picture>
void Await(std::shared_ptr<Execute::Runnable<Picture>> task, const std::string& path,
           engine::Ref<engine::Object> owner, std::function<void(Picture)> done) {
    if (task) Tools::StartCoroutine(Deliver<Picture>(std::move(task), path, owner, std::move(done)));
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

std::shared_ptr<const engine::Image> LoadTexture(const std::string& path) {
    AssetLoader* loader = Served(path);
    return loader ? Known(loader->LoadTexture(path), path) : nullptr;
}

const engine::ui::SpriteArt* LoadSprite(const std::string& path) {
    AssetLoader* loader = Served(path);
    return loader ? Known(loader->LoadSprite(path), path) : nullptr;
}

void LoadTextureAsync(const std::string& path, engine::Ref<engine::Object> owner,
                      std::function<void(std::shared_ptr<const engine::Image>)> done) {
    if (AssetLoader* loader = Served(path))
        Await(loader->LoadTextureAsync(path), path, owner, std::move(done));
}

void LoadSpriteAsync(const std::string& path, engine::Ref<engine::Object> owner,
                     std::function<void(const engine::ui::SpriteArt*)> done) {
    if (AssetLoader* loader = Served(path))
        Await(loader->LoadSpriteAsync(path), path, owner, std::move(done));
}

}  // namespace Tavrin::Client::Loader
