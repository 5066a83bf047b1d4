#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/io/http_client.h"
#include "game/shell/singleton.h"

namespace game {

using HttpCallback = Callback<void(const engine::io::HttpResponse&)>;

/// A queued download.
struct url_inf {
    std::string url;
    HttpCallback func;
};

/// Web requests and the device's small services.
class ToolManager : public SceneSingleton<ToolManager> {
public:
    /// The longest answer taken from the game's web addresses, all of them texts: the server description,
    /// notices, version files and the web API's answers run to kilobytes, and the bound leaves them a
    /// thousandfold. An installer package is no text, and is not fetched here.
    static constexpr std::uint64_t kLargestText = std::uint64_t{16} << 20;

    void cancel_notify();
    /// Notifies at hour:minute of the server's wall clock: tomorrow, and today too if that is still ahead.
    void create_notify(const std::string& title, const std::string& text, int hour, int minute);
    void create_notify(const std::string& title, const std::string& text, const std::string& ticker,
                       int secondsFromNow);
    void copy(const std::string& text);
    /// Hands a picture of this frame to the platform's gallery.
    void save_photo(const std::string& message);

    /// The file's lines joined with nothing between them.
    static std::string load_file(const std::string& path);

    /// Queues a GET. Downloads run one at a time, and `func` is told of failures too, an answer over
    /// `kLargestText` among them.
    void load_url(std::string url, HttpCallback func);
    /// Starts a form POST, superseding one to the same address; an answer over `kLargestText` fails. Either
    /// callback may be empty.
    void load_http(const std::string& url, const engine::io::HttpForm& form, HttpCallback success,
                   Action failfunc);
    /// Cancels the POST to that address, silently. False when there was none.
    bool unload_http(const std::string& url) { return http_list.erase(url) > 0; }

    /// Makes versions comparable: "1.25" is 12500. Throws `std::invalid_argument` unless the text starts
    /// "A.B".
    static int CountVerInf(std::string_view ver);

    /// A platform port keeps a text for the game here and answers through `load_kc_callback`.
    void load_kc() {}
    void save_kc(const std::string& /*text*/) {}
    void load_kc_callback(std::string s);

private:
    struct FormPost {
        engine::io::HttpRequest request;
        HttpCallback success;
        Action failure;
    };

    void OnStart() override { cancel_notify(); }
    void OnUpdate() override;
    Routine DownloadAll();
    Routine SavePhotoAtFrameEnd(std::string file_name);

    std::deque<url_inf> url_list;  ///< The head is in flight.
    std::map<std::string, FormPost> http_list;
};

}  // namespace game
