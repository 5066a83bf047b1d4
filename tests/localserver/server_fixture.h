#pragma once

#include <gmock/gmock.h>
#include <google/protobuf/text_format.h>

#include <atomic>

#include "game/data/rules/bonuses.h"
#include "game/data/tables/config.h"
#include "localserver/server.h"
#include "tests/localserver/scripted_client.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

namespace localserver {

using enum opclient_t;

/// A message written out as text: `Make<pb::cmsg_libao>("code: 'SNOWDAY'")`.
template <class Contract, class... Args>
Contract Make(fmt::format_string<Args...> format, Args&&... args) {
    google::protobuf::TextFormat::Parser parser;
    parser.AllowPartialMessage(true);
    Contract message;
    const std::string text = fmt::format(format, std::forward<Args>(args)...);
    if (!parser.ParseFromString(text, &message)) throw std::invalid_argument(text);
    return message;
}

/// An error message that the client shows, with the text of that key.
MATCHER_P(Says, key, "") {
    *result_listener << arg.ShortDebugString();
    return arg.code() == static_cast<int>(ERROR_SYSTEM) &&
           arg.text() == game::Config::get_t_script_str(key) && arg.text() != key;
}

/// The doubled gold of a new player's first place, with whatever the shipped tables add to it.
inline int GoldOfFirstWin(const pb::smsg_login_player& newcomer) {
    const game::rules::Roles roles = {std::make_shared<kez::role_t>(newcomer.roles(0))};
    return 2 * (30 + game::rules::PermanentOutAttrs(newcomer.player(), roles)[game::kAttrBattleGold]);
}

/// A server on the shipped tables, with a clock that the test sets.
class ServerFixture : public testing::Test {
protected:
    /// Saturday 6 January 2024, 12:00 in UTC+8.
    static constexpr std::uint64_t kSaturdayNoon = 1'704'513'600'000;
    static constexpr std::uint64_t kHour = 3'600'000;

    /// Without robots, so that lists hold the test's players alone.
    explicit ServerFixture(const BattleSettings& battle = {}) {
        server_.emplace(Settings{.data_dir = folder_.path(), .robots = 0, .battle = battle, .clock = [this] {
                                     return now_.load();
                                 }});
    }

    int port() const { return server_->settings().game_port; }

    void Restart(const std::function<void(Settings&)>& change = [](Settings&) {}) {
        Settings settings = server_->settings();
        change(settings);
        server_.reset();
        server_.emplace(settings);
    }

    test::LogCapture log_;
    test::TempFolder folder_;
    std::atomic<std::uint64_t> now_ = kSaturdayNoon;
    std::optional<Server> server_;
};

}  // namespace localserver
