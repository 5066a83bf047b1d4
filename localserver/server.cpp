/*
 * Checks the settings, loads the design tables, then builds the services on the event loop's
 * thread and the web service on top of them. Later calls that touch the services go through
 * `loop.Invoke`, since the services have no lock; a player edit or a `Run` is also one
 * transaction. `settings()` and `url()` are answered without the loop.
 */
#include "localserver/server.h"

#include "game/data/tables/config.h"
#include "localserver/services.h"
#include "localserver/web_service.h"

namespace localserver {
namespace {

/// Robots are numbered by seat, below the guids of the boss and the creatures.
constexpr int kMostSeats = 20;

void Require(bool holds, const std::string& complaint) {
    if (!holds) throw std::invalid_argument(complaint);
}

void Validate(const Settings& settings) {
    const BattleSettings& battle = settings.battle;
    const auto fits = [](int players) { return players >= 1 && players <= kMostSeats; };
    // The product is reached only when both factors are within 1 to 20, so it cannot overflow: 4
    // teams of 5 pass, 5 of 5 make 25 and are refused.
    Require(fits(battle.seats) && fits(battle.teams) && fits(battle.team_size) &&
                fits(battle.teams * battle.team_size),
            "a battle seats 1 to " + std::to_string(kMostSeats) + " players");
    Require(battle.frames > 0 && battle.checksum_period > 0 && battle.tick.count() > 0,
            "a battle's length, tick and checksum period must be above 0");
    // Without a public host, clients are told the listening address, and a wildcard is nothing
    // they can connect to.
    Require(!settings.public_host.empty() || (settings.address != "0.0.0.0" && settings.address != "::"),
            "a server that listens on every address needs a public host name to give to its clients");
}

}  // namespace

struct Server::Running {
    // The web service refers to the services, so it goes first; the loop must outlive both and is
    // therefore declared first.
    ~Running() {
        web.reset();
        loop.Invoke([this] { services.reset(); });
    }

    engine::io::EventLoop loop;
    std::optional<Services> services;
    std::optional<WebService> web;
    Settings settings;
};

Server::Server(Settings settings) : running_(std::make_unique<Running>()) {
    Validate(settings);
    game::Config::EnsureLoaded();
    Running& running = *running_;
    running.loop.Invoke([&] { running.services.emplace(running.loop, std::move(settings)); });
    running.web.emplace(running.loop, *running.services);
    // `settings` was moved from above; the services' copy also has the game and battle ports in
    // use.
    running.settings = running.services->settings;
    running.settings.http_port = running.web->port();
}

Server::~Server() = default;

std::string Server::url() const { return running_->web->url(); }

const Settings& Server::settings() const { return running_->settings; }

Statistics Server::statistics() const {
    Statistics statistics;
    running_->loop.Invoke([&] { statistics = running_->services->relay.statistics(); });
    return statistics;
}

void Server::CatchUp() { running_->loop.CatchUp(); }

void Server::HoldReplies(bool held) {
    running_->loop.Invoke([this, held] { running_->services->sessions.Hold(held); });
}

void Server::DropConnections() {
    // Not inside `Transact`: closing a signed-in connection calls `on_lost`, which starts its own
    // transaction, and they do not nest.
    running_->loop.Invoke([this] { running_->services->sessions.CloseAll(); });
}

void Server::CallTime() {
    running_->loop.Invoke([this] { running_->services->relay.CallTime(); });
}

void Server::EditPlayer(std::uint64_t guid, const std::function<void(kez::player_t&)>& edit) {
    EditPlayer(guid, [&](Player& player) { edit(player.record); });
}

void Server::EditPlayer(std::uint64_t guid, const std::function<void(Player&)>& edit) {
    Services& services = *running_->services;
    running_->loop.Invoke([&] {
        services.Transact([&] {
            Player player = services.players.Load(guid);
            edit(player);
            services.players.Save(player);
        });
    });
}

void Server::Run(const std::function<void(Services&)>& work) {
    Services& services = *running_->services;
    // For the same reason `work` must not call `Transact` itself.
    running_->loop.Invoke([&] { services.Transact([&] { work(services); }); });
}

}  // namespace localserver
