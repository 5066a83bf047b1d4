/*
 * Runs the server program on ports and a data folder that stay the same between starts, and looks
 * at its state from outside. Counters are asked of the running server over HTTP, so Start has to
 * come first, while a stored player is read straight from the database in the data folder.
 */
#include "tests/processes/support/server_process.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

#include "localserver/storage/players.h"

namespace test {
namespace {

constexpr char kHost[] = "127.0.0.1";

}  // namespace

void ServerProcess::Start(Process::Arguments options) {
    options.insert(options.end(),
                   {"--no-tutorial", "--data-dir", data_.path(), "--http-port", std::to_string(http_port),
                    "--game-port", std::to_string(game_port), "--battle-port", std::to_string(battle_port)});
    // An earlier server is destroyed before the new one is constructed, so the two never contend
    // for the same ports and folder.
    process_.emplace("glimmock-server", options).AwaitOutput("Serving at " + url());
}

std::string ServerProcess::url() const {
    return std::string("http://") + kHost + ":" + std::to_string(http_port) + "/";
}

localserver::Statistics ServerProcess::statistics() const {
    httplib::Client client(kHost, http_port);
    client.set_read_timeout(Process::kPatience);
    const httplib::Result reply = client.Get("/status.json");
    if (!reply) throw std::runtime_error("the server gives no status. It printed:\n" + process_->output());
    // A counter missing from the reply throws here instead of passing as zero.
    const auto status = nlohmann::json::parse(reply->body);
    return {.checksums_compared = status.at("checksums_compared"),
            .checksums_mismatched = status.at("checksums_mismatched"),
            .battles_finished = status.at("battles_finished")};
}

kez::player_t ServerProcess::StoredPlayer(const std::string& guid) const {
    localserver::Database database(data_.path());
    return localserver::Players(database).Load(std::stoull(guid)).record;
}

}  // namespace test
