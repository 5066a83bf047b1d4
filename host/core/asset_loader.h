#pragma once

#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/scene/audio_clip.h"

namespace Tavrin {

/// How the core reaches the launcher's content, which the resource section serves from above the core.
/// Both loads are synchronous and bind nothing; both may throw for content that is damaged.
class AssetLoader {
public:
    virtual ~AssetLoader() = default;

    /// None when there is no such clip.
    virtual std::shared_ptr<const engine::AudioClip> LoadAudioClip(const std::string& path) = 0;
    /// A new scene object made from the template at the path; none when there is no such template.
    virtual engine::Ref<engine::Object> LoadSceneObject(const std::string& path) = 0;
};

}  // namespace Tavrin

/// The core's way to content: the resource section installs its loader when it comes up.
namespace Tavrin::Client::Loader {

void Install(std::shared_ptr<AssetLoader> loader);
bool Installed();
/// Loads asked for while no loader was installed; each was logged as an error and gave none.
int Unserved();

std::shared_ptr<const engine::AudioClip> LoadAudioClip(const std::string& path);
engine::Ref<engine::Object> LoadSceneObject(const std::string& path);

}  // namespace Tavrin::Client::Loader
