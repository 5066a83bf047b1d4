#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/image.h"
#include "game/shell/singleton.h"

namespace game {

/// Sharing with friends: the platform's share sheet, QR codes and the player's short id.
class ShareManager : public SceneSingleton<ShareManager> {
public:
    /// `plat` is the platform's number for a channel.
    void Share(int plat, const std::string& title, const std::string& text, const std::string& url,
               const std::string& imageurl);
    void ShareByCapture(const std::string& /*url*/, const std::string& /*title*/,
                        const std::string& /*text*/) {}

    /// The address as a QR code, to be drawn unfiltered; none for an empty address.
    std::shared_ptr<const engine::Image> ShareZcode(const std::string& url, int z_width, int z_height);

    /// The 11 characters that stand for a player. Throws `std::invalid_argument` unless `guid` is a decimal
    /// id.
    static std::string GetShareID(std::string_view guid);
    static std::string GetPackName() { return {}; }

    /// The platform's answer to `Share`: "0" shared, "-2" cancelled, else an error code.
    void OnShareResultHandler(const std::string& code);

    void fini() { share_code.reset(); }

    /// Runs after a successful share.
    Action ShareFunc;
    /// The last code made.
    std::shared_ptr<const engine::Image> share_code;

private:
    void OnStart() override;
};

}  // namespace game
