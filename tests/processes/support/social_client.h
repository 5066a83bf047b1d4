#pragma once

#include <optional>
#include <string>

#include "tests/processes/support/server_process.h"

namespace test {

/// `glimmock-social-bot` in a process of its own: a player, signed in by a token, who carries out orders on
/// the screens and answers each with a line.
class SocialClient {
public:
    /// Returns once the player is in the hall.
    SocialClient(const ServerProcess& server, std::string data_dir, std::string token);

    /// Kills the program and starts it again on the same data folder.
    void Restart();
    const std::string& name() const { return name_; }
    /// Names are not unique; this is.
    const std::string& guid() const { return guid_; }
    Process& process() { return *process_; }

    /// Sends an order, for `Answer` to wait on, so that several players can carry out theirs at once.
    void Tell(const std::string& order);
    /// The answer to the last order told.
    std::string Answer(std::chrono::seconds patience = Process::kPatience);
    std::string Ask(const std::string& order) {
        Tell(order);
        return Answer();
    }

private:
    void Launch();

    const std::string url_, data_dir_, token_;
    std::optional<Process> process_;
    std::string name_, guid_;
    std::string order_;
    std::size_t told_at_ = 0;
};

/// `asker` finds `asked` by name and asks him; `asked` accepts, and each then has the other among his
/// friends.
void Befriend(SocialClient& asker, SocialClient& asked);

}  // namespace test
