#pragma once

#include "game/flow/grants.h"
#include "game/shell/prelude.h"

namespace game {

/// Sends the buy, sell and use requests and books their answers. An answer names no request, but the server
/// answers in the order it was asked, so each is booked for the oldest request of its kind on its way, with
/// the row or item and quantity that request asked for, even when its dialog has timed out or closed since.
/// Only that dialog, while it is open, is then told what was gained.
class ItemRequests {
public:
    /// What the asking dialog does with what was gained, once it has been booked.
    using Answered = Callback<void(const Grants&)>;

    static void Buy(int row, int num, Answered answered);
    static void Sell(int item, int num, Answered answered);
    static void Use(int item, int num, int box_index, Answered answered);
};

}  // namespace game
