#pragma once

#include <string>

#include "game/shell/tool_manager.h"

namespace game {

/// The game's business over HTTP: the server description, fetched before every sign-in, and the posts to the
/// account service. What it learns goes into the player store.
class WebService {
public:
    /// Who asks for the server description.
    static constexpr int kForAccountScreen = 1;
    static constexpr int kForSignIn = 2;

    static constexpr float kDefaultTimeLimit = 10;

    static void InitServer(int code);
    /// Starts the sign-in.
    static void Init();

    /// Posts behind the mask, which `back_func` must lift. A failure or a time-out lifts it and tells the
    /// player.
    static void send_http(const std::string& url, const engine::io::HttpForm& form, HttpCallback back_func,
                          const std::string& text = {}, float time = kDefaultTimeLimit);

    static void load_weburl(std::string url, HttpCallback callback);

    /// Signs in once the notices, the share description and these texts have all been loaded.
    static void load_share_text(const engine::io::HttpResponse& download);

private:
    static void load_server(const engine::io::HttpResponse& download);
    static void over_time_http();
    static void fail_http();
};

}  // namespace game
