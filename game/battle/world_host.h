#pragma once

namespace game {

/// What the world asks of the controller that runs it.
class WorldHost {
public:
    virtual ~WorldHost() = default;

    /// The server wants `TakeSnapshot()` of this very moment. Comes in every mode.
    virtual void send_state() {}
    /// The server wants `StateChecksum()` of this very moment. Comes in every mode.
    virtual void send_code() {}
    /// An online world is too far behind to catch up: call `BattlePlayers::Fini` and ask for a new link
    /// reply.
    virtual void send_reset() {}
    /// After every second frame: send the waiting move or stop, or offline apply it to `BattlePlayers::me`.
    virtual void send_move_stop_true() {}
    /// Right after that: the same for the waiting aim.
    virtual void send_attackr_true() {}
    /// The local player's skill slot `pos` holds a new skill.
    virtual void ChangeSkill(int /*pos*/) {}
};

}  // namespace game
