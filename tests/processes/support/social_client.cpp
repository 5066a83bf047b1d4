/*
 * Talks to the bot program in lines: an order goes to its input, and the answer is sought in the
 * output written since. Launch waits for the greeting and takes the player's name and guid from
 * it. Tell remembers only the latest order and where the output then ended, so each answer has to
 * be fetched before the next order is told.
 */
#include "tests/processes/support/social_client.h"

#include <gmock/gmock.h>

namespace test {
namespace {

/// The rest of the line after the first `start` in `text`, once that line is complete.
std::optional<std::string> LineAfter(const std::string& text, const std::string& start) {
    const std::size_t found = text.find(start);
    if (found == std::string::npos) return std::nullopt;
    const std::size_t from = found + start.size();
    const std::size_t end = text.find('\n', from);
    if (end == std::string::npos) return std::nullopt;
    return text.substr(from, end - from);
}

}  // namespace

SocialClient::SocialClient(const ServerProcess& server, std::string data_dir, std::string token)
    : url_(server.url()), data_dir_(std::move(data_dir)), token_(std::move(token)) {
    Launch();
}

void SocialClient::Restart() {
    process_.reset();
    Launch();
}

void SocialClient::Launch() {
    process_.emplace("glimmock-social-bot",
                     Process::Arguments{"--server-url", url_, "--token", token_, "--data-dir", data_dir_});
    const std::string greeting = "in the hall as ";
    process_->WaitUntil(greeting, [&] { return LineAfter(process_->output(), greeting).has_value(); });
    const std::string identity = *LineAfter(process_->output(), greeting);
    // The guid follows the last blank, so a name may hold blanks itself: "Ann Lee 42" gives "Ann
    // Lee" and "42".
    const std::size_t blank = identity.rfind(' ');
    name_ = identity.substr(0, blank);
    guid_ = identity.substr(blank + 1);
}

void SocialClient::Tell(const std::string& order) {
    // Taken before sending, or a quick answer could lie before the mark and be missed.
    told_at_ = process_->output().size();
    order_ = order;
    process_->Send(order + "\n");
}

std::string SocialClient::Answer(std::chrono::seconds patience) {
    // Only the order's first word marks its answer: "search Bob 7" waits for "search: ", and
    // "wallet", having no blank, for "wallet: ".
    const std::string name = order_.substr(0, order_.find(' ')) + ": ";
    std::optional<std::string> answer;
    process_->WaitUntil(
        order_, [&] { return (answer = LineAfter(process_->output().substr(told_at_), name)).has_value(); },
        patience);
    // An order that fails ends the program, whose last words follow the order's name.
    if (answer->starts_with("glimmock-social-bot: ")) {
        // Once the program has ended, the output quoted below holds all its last words.
        process_->AwaitExit();
        throw std::runtime_error(order_ + " failed:\n" + process_->output());
    }
    return *answer;
}

void Befriend(SocialClient& asker, SocialClient& asked) {
    EXPECT_EQ(asker.Ask("search " + asked.name() + " " + asked.guid()), "asked " + asked.name());
    EXPECT_EQ(asked.Ask("accept"), "accepted");
    EXPECT_THAT(asker.Ask("friends"), testing::HasSubstr(asked.name()));
    EXPECT_THAT(asked.Ask("friends"), testing::HasSubstr(asker.name()));
}

}  // namespace test
