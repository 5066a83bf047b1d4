#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "host/boot/splash_video.h"
#include "host/core/package_info.h"
#include "host/services/web/web_request.h"

namespace Tavrin {

namespace Resource {
class CheckUpdateRunnable;
}

/// The launcher's first code, in its first scene: after the scene's splash, if it has one, it asks the
/// platform version service whether this installation is current, checks the main module's packages for
/// updates and downloads them with the player's consent, preloads the module, and enters the logic that the
/// module's logic asset names. Every failure ends in a message box whose button quits.
class Startup final : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "Startup";
    /// The device setting that chooses the language of the update prompt: 0 and 1 Chinese, else English.
    static constexpr const char* kLanguageKey = "LanguageType";
    static constexpr int kDefaultLanguage = 2;

    /// Where the update prompt's confirm button sends the player, when the reply names an address.
    static inline std::function<void(const std::string&)> open_url;

    /// Ends the splash, if it still plays, and starts the version check, once.
    void Joint();

    /// The scene's splash, while it plays; a tap skips it.
    engine::Ref<SplashVideo> player;
    bool isJoint = false;

private:
    void OnStart() override;
    void OnUpdate() override;
    void OnEndReached() { Joint(); }

    void OnVersionReply(const std::shared_ptr<Web::TextTask>& task);
    void CheckResource();
    void CheckUpdateCompleted(const std::shared_ptr<Resource::CheckUpdateRunnable>& task);
    void Update();
    void UpdateAssetCompleted();
    void OnEntryGame();
    static engine::Routine LoadAssembly(std::string assemblyName, std::vector<std::string> aotList);

    std::string downloadAddress;
    std::vector<PackageInfo::Ptr> updateList;
};

/// This platform's record in the platform version service's reply.
struct PlatformVersion {
    /// The current version; empty when the reply names none.
    std::string versions;
    /// Where to get it; may be empty.
    std::string download;
};

/// Reads the platform version service's reply; nothing when it is not a successful one. A reply that does
/// not list this platform names no version.
std::optional<PlatformVersion> ReadPlatformVersion(const std::string& reply);

/// Lets scenes name the boot's component.
void RegisterBootComponents();

}  // namespace Tavrin
