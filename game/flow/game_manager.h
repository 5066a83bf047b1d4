#pragma once

#include <cstdint>

#include "game/shell/singleton.h"

namespace game {

/// The last manager to be created: creating it loads the tables and starts the game. It also counts frames.
class GameManager : public SceneSingleton<GameManager> {
public:
    /// Start-up has run through.
    static inline bool initialize = false;

    /// The whole of start-up; throws when a design table is bad.
    void InitGui();
    /// Start-up from the word filter on, which is where the update screen joins it.
    void UpdateComplete();
    void InitLogic();
    void OnResourceInited();

    /// A tick is 100 ns.
    static int64_t TickToMilliSec(int64_t ticks) { return ticks / 10'000; }
    /// Measured once a second; 0 until then.
    static int32_t GetFPS() { return static_cast<int32_t>(mLastFps); }

private:
    void Init() override;
    void OnUpdate() override;

    int64_t mFrameCount = 0;
    int64_t mLastFrameTime = 0;
    static inline int64_t mLastFps = 0;
    static const bool kReset;
};

class Game : public Singleton<Game> {
public:
    /// Starts the message hub, shows the permanent panels and enters the sign-in.
    static void Init();
};

}  // namespace game
