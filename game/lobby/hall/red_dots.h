#pragma once

#include "game/shell/engine_names.h"

namespace game {

/// The marks on the hall's buttons that have something waiting behind them.
class RedDots {
public:
    explicit RedDots(Object& hall) : hall_(hall) {}

    /// All but the chest's, which depends on the clock.
    void ShowCounts() const;
    void RefreshChest() const;
    void AchieveRedSign() const;

private:
    void Show(const char* button, bool shown) const;
    void ShowCount(const char* button, int count) const;

    Ref<Object> hall_;
};

}  // namespace game
