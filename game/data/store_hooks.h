#pragma once

#include "game/shell/hook.h"

namespace game {

/// What the player store tells the screens and the achievement checks.
struct StoreHooks {
    // Both currency bars.
    static inline Hook<void()> refresh_money{"StoreHooks::refresh_money"};
    static inline Hook<void()> refresh_info{"StoreHooks::refresh_info"};
    static inline Hook<void(int resource_id)> resource_gained{"StoreHooks::resource_gained"};
    static inline Hook<void()> level_up{"StoreHooks::level_up"};

    /// The hall's reminder dots.
    static inline Hook<void()> show_tip{"StoreHooks::show_tip"};
    /// The friend screen's unread counts.
    static inline Hook<void()> clear_unread_list{"StoreHooks::clear_unread_list"};

    // The lobby's achievement checks.
    static inline Hook<void(bool delay)> role_amount_change{"StoreHooks::role_amount_change"};
    static inline Hook<void()> account_level_up{"StoreHooks::account_level_up"};
};

/// What the store's business over the web needs of the sign-in flow and the account screen.
struct WebHooks {
    /// `LoginPanel::Init`.
    static inline Hook<void()> sign_in{"WebHooks::sign_in"};
    /// The server description has arrived for the account screen: `StartPanel::InitPanel`.
    static inline Hook<void()> init_panel{"WebHooks::init_panel"};
    /// Lifts the mask and lets the player try again: `ReturnToAccountScreen`.
    static inline Hook<void()> return_to_account_screen{"WebHooks::return_to_account_screen"};
    /// The local sign-out: `State::Reset`.
    static inline Hook<void()> sign_out{"WebHooks::sign_out"};
};

}  // namespace game
