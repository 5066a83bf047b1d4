#pragma once

#include "game/shell/prelude.h"

namespace game {

/// The card that describes a reward or a talent: `{DetailKey(type, id)}`. A key that the tables do not know
/// leaves it as it was.
class DetailPanel : public BEventListener {
public:
    /// The type of a talent's key.
    static constexpr int kTalent = 11;

    void OnInit() override;
    void OnParam(const Params& param) override;

private:
    void ShowReward(int type, int id);
    void ShowTalent(int id);
    void ShowCard(Object& card);

    Ref<Object> normal_obj_;
    Ref<Object> exp_obj_;  ///< The talent's card.
};

}  // namespace game
