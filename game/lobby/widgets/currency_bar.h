#pragma once

#include <typeinfo>

#include "engine/core/launch_resets.h"
#include "engine/core/ref.h"
#include "game/shell/prelude.h"

namespace game {

/// What the hall's top bar and the back bar share: the player's name, level and cup, and four balances.
class CurrencyBar : public BEventListener {
public:
    void OnInit() override;

    void ShowBalances();
    virtual void ShowAccount();
    void PlayLevelUp();
    /// `type` is a ResourceId; one without a counter does nothing.
    void PlayGain(int type);

protected:
    void Refresh();

    Ref<Object> account_;
    Ref<Object> rechag_btn_;
    Ref<Object> withdraw_btn_;

private:
    void ShowExperience();

    Ref<Object> balances_;
};

/// Gives a bar the operations that anyone may call at any time: they do nothing while it is closed.
template <class Bar>
class SharedBar : public CurrencyBar {
public:
    static inline Ref<Bar> Instance;

    static void RefreshMoney() {
        if (Instance) Instance->ShowBalances();
    }
    static void RefreshInf() {
        if (Instance) Instance->ShowAccount();
    }
    static void LevelUp() {
        if (Instance) Instance->PlayLevelUp();
    }
    static void AddResource(int type) {
        if (Instance) Instance->PlayGain(type);
    }

protected:
    /// Makes the bar the open one; a new launch finds none open.
    static void Hold(Bar& bar) {
        [[maybe_unused]] static const bool kReset =
            engine::LaunchResets::Keep(engine::TypeName(typeid(Bar)), Instance);
        Instance = bar;
    }
};

}  // namespace game
