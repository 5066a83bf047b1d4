/*
 * Forwards notifications, copying and photos to the platform, and runs the game's web requests.
 * Downloads wait in a queue that a single DownloadAll routine empties from the front, while form
 * posts run side by side in a map keyed by address and are polled by OnUpdate. Version texts
 * become comparable numbers here, and load_kc_callback passes its text on through the message hub.
 */
#include "game/shell/tool_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "engine/core/guard.h"
#include "engine/core/parse_number.h"
#include "engine/core/random.h"
#include "engine/io/device.h"
#include "engine/io/files.h"
#include "game/shell/platform.h"
#include "game/shell/server_clock.h"
#include "game/shell/shell_hooks.h"

namespace game {
namespace {

constexpr std::string_view kc_code = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t kFallbackCodeLength = 32;
constexpr int kSecondsPerDay = kDayMs / kSecondMs;
constexpr size_t kMinorVersionDigits = 4;
constexpr int kMajorVersionWeight = 10'000;

std::string WithoutLineBreaks(std::string text) {
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
    return text;
}

}  // namespace

void ToolManager::cancel_notify() { platform::_instance().cancel_notify(); }

void ToolManager::create_notify(const std::string& title, const std::string& text, int hour, int minute) {
    const DateTime now = ServerClock::dtnow();
    // Negative once the time has passed. At 10:30:20, a notice for 11:00 is 1,780 s away, and one
    // for 9:00 is -5,420, which a day added below turns into 80,980.
    const int seconds = ((hour - now.hour) * 60 + minute - now.minute) * 60 - now.second;
    if (ServerClock::is_small(now, hour, minute)) create_notify(title, text, text, seconds);
    create_notify(title, text, text, seconds + kSecondsPerDay);
}

void ToolManager::create_notify(const std::string& title, const std::string& text, const std::string& ticker,
                                int secondsFromNow) {
    platform::_instance().create_notify(title, text, ticker, secondsFromNow);
}

void ToolManager::copy(const std::string& text) { platform::_instance().copy(text); }

void ToolManager::save_photo(const std::string& /*message*/) {
    const DateTime now = ServerClock::device_now();
    StartRoutine(SavePhotoAtFrameEnd(fmt::format("image{}{}{}{}{}{}.png", now.year, now.month, now.day,
                                                 now.hour, now.minute, now.second)));
}

Routine ToolManager::SavePhotoAtFrameEnd(std::string file_name) {
    // Puts the capture off until the frame has been drawn.
    co_await engine::EndOfFrame();
    const std::string jpeg = DesktopHooks::capture_jpeg();
    // An empty capture saves nothing.
    if (!jpeg.empty()) platform::_instance().do_save_photo_platform(file_name, jpeg);
}

std::string ToolManager::load_file(const std::string& path) {
    return WithoutLineBreaks(engine::io::ReadFile(path));
}

void ToolManager::load_url(std::string url, HttpCallback func) {
    url_list.push_back({std::move(url), std::move(func)});
    // A size of 1 means the queue was empty, so no routine is running. With more entries, the
    // running one will reach this download; starting another would put two routines on the same
    // head.
    if (url_list.size() == 1) StartRoutine(DownloadAll());
}

Routine ToolManager::DownloadAll() {
    // The head stays queued while its callback runs, so a download asked for there waits its turn.
    for (; !url_list.empty(); url_list.pop_front()) {
        engine::io::HttpRequest request =
            engine::io::Device::Current().http().Get(url_list.front().url, kLargestText);
        // Even a request that fails at once is answered in a later frame, never inside load_url.
        do {
            co_await engine::NextFrame();
        } while (!request.Poll());
        // The callback may call load_url: adding to the end of a deque leaves references to its
        // elements valid, so the running entry stays in place.
        engine::Guard("a download's callback", [&] { url_list.front().func(request.response()); });
    }
}

void ToolManager::load_http(const std::string& url, const engine::io::HttpForm& form, HttpCallback success,
                            Action failfunc) {
    // Assigning over an entry destroys the earlier request along with its callbacks, so neither of
    // those will run.
    http_list.insert_or_assign(
        url, FormPost{engine::io::Device::Current().http().Post(url, form, kLargestText), std::move(success),
                      std::move(failfunc)});
}

void ToolManager::OnUpdate() {
    // Stops at the first finished post, so at most one is answered per frame and those behind it
    // are polled in a later one. The map is not walked any further once a callback may have
    // changed it.
    const auto finished =
        std::ranges::find_if(http_list, [](auto& entry) { return entry.second.request.Poll(); });
    if (finished == http_list.end()) return;
    // Off the list first: the callback may post to the same address again.
    const FormPost post = std::move(http_list.extract(finished).mapped());
    if (post.request.response().ok()) {
        post.success(post.request.response());
    } else {
        post.failure();
    }
}

int ToolManager::CountVerInf(std::string_view ver) {
    // A version read from a text may end in a line break, which would otherwise count as part of
    // the minor number.
    const std::string text = WithoutLineBreaks(std::string(ver));
    const size_t point = text.find('.');
    std::string minor = point == std::string::npos ? "" : text.substr(point + 1);
    // Cuts off a third part: "2.0.7" counts as "2.0", which is 20000.
    minor = minor.substr(0, minor.find('.'));
    if (minor.empty()) throw std::invalid_argument(fmt::format("\"{}\" is not a version", text));
    // Zeros go on the right, so the minor part compares like a decimal fraction: "1.3" becomes
    // 13000 and ranks above "1.25" at 12500.
    minor.resize(std::max(minor.size(), kMinorVersionDigits), '0');
    // Computed in 64 bits, where the product cannot overflow. "300000.1" gives 3,000,001,000,
    // which is beyond an int and is refused below.
    const int64_t number = int64_t{engine::ParseNumber<int>(text.substr(0, point))} * kMajorVersionWeight +
                           engine::ParseNumber<int>(minor);
    // Wrapped round, a server's huge minimum would pass for an old one.
    if (!std::in_range<int>(number))
        throw std::invalid_argument(fmt::format("version {} is too large", text));
    return static_cast<int>(number);
}

void ToolManager::load_kc_callback(std::string s) {
    // An empty answer is replaced by 32 random characters, so the message never carries an empty
    // text.
    if (s.empty()) {
        while (s.size() < kFallbackCodeLength) s += kc_code[engine::Random::Range(0, int{kc_code.size()})];
    }
    MessageHooks::post({.name = "load_kc_callback", .m_object = {s}});
}

}  // namespace game
