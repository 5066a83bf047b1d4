#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/data/self.h"

namespace game {

/// What one reply of the server gives the player. The server has booked it, and the client must do the same:
///
///     const Grants grants = Grants::Of(reply);
///     grants.Book();
///     grants.Show({"MailPanel", "BackPanel"});
struct Grants {
    std::vector<Rds> rewards;
    std::vector<self::RolePtr> roles;

    /// Reads a reply's `roles` and its four parallel lists; throws when those do not match.
    template <class Reply>
    static Grants Of(const Reply& reply) {
        Grants grants{self::count_reward(reply), {}};
        for (const auto& role : reply.roles()) grants.roles.push_back(std::make_shared<kez::role_t>(role));
        return grants;
    }

    /// Adds it all to the player store. `is_show` is that of `self::add_reward`.
    void Book(std::optional<bool> is_show = {}) const;
    /// Presents the new roles, with the named panels out of the way, and then the rewards.
    void Show(const std::vector<std::string>& hidden_panels = {}) const;
};

}  // namespace game
