#pragma once

#include <memory>
#include <string>

#include "engine/core/image.h"
#include "engine/core/object.h"
#include "engine/scene/audio_clip.h"
#include "engine/ui/atlas.h"
#include "host/core/runnable.h"

namespace Tavrin {

using TextureTask = Execute::Runnable<std::shared_ptr<const engine::Image>>;
using SpriteTask = Execute::Runnable<const engine::ui::SpriteArt*>;

/// How the core reaches the launcher's content, which the resource section serves from above the core.
/// The plain loads are synchronous and bind nothing; they may throw for content that is damaged.
class AssetLoader {
public:
    virtual ~AssetLoader() = default;

    /// None when there is no such clip.
    virtual std::shared_ptr<const engine::AudioClip> LoadAudioClip(const std::string& path) = 0;
    /// A new scene object made from the template at the path; none when there is no such template.
    virtual engine::Ref<engine::Object> LoadSceneObject(const std::string& path) = 0;
    /// The picture at the path; none when there is no such picture.
    virtual std::shared_ptr<const engine::Image> LoadTexture(const std::string& path) = 0;
    /// The SVG picture at the path, kept until the program ends; none when there is no such picture.
    virtual const engine::ui::SpriteArt* LoadSprite(const std::string& path) = 0;
    /// The same beside the frame: the task completes with the picture, or with none and the failure.
    virtual std::shared_ptr<TextureTask> LoadTextureAsync(const std::string& path) = 0;
    virtual std::shared_ptr<SpriteTask> LoadSpriteAsync(const std::string& path) = 0;
};

}  // namespace Tavrin

/// The core's way to content: the resource section installs its loader when it comes up.
namespace Tavrin::Client::Loader {

void Install(std::shared_ptr<AssetLoader> loader);
bool Installed();
/// Loads that gave none because no loader was installed, or, for pictures, because the loader knew no such
/// picture; each was logged as an error.
int Unserved();

std::shared_ptr<const engine::AudioClip> LoadAudioClip(const std::string& path);
engine::Ref<engine::Object> LoadSceneObject(const std::string& path);
std::shared_ptr<const engine::Image> LoadTexture(const std::string& path);
const engine::ui::SpriteArt* LoadSprite(const std::string& path);
/// Each calls `done` with the picture once the load has ended, unless the load gave none (which is logged
/// and counted as above) or `owner` is gone by then.
void LoadTextureAsync(const std::string& path, engine::Ref<engine::Object> owner,
                      std::function<void(std::shared_ptr<const engine::Image>)> done);
void LoadSpriteAsync(const std::string& path, engine::Ref<engine::Object> owner,
                     std::function<void(const engine::ui::SpriteArt*)> done);

}  // namespace Tavrin::Client::Loader
