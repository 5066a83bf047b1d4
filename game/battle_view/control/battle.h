#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/battle/battle_constants.h"
#include "game/data/rules/battle_length.h"
#include "game/net/proto/codec.h"
#include "game/net/proto/fwd.h"
#include "game/net/proto/opcodes.h"
#include "game/shell/engine_names.h"

namespace game {

class BattleAnimal;
class BattlePanel;
class BattleScene;

/// What auto-aim chose.
struct find_player {
    BattleAnimal* tbp = nullptr;  ///< The target, if any.
    int r = 0;                    ///< The heading towards it, or else the player's own.
};

/// Runs the one battle there can be: it starts the lockstep world, feeds it the server's ticks or its own
/// clock, and turns the player's input into operations. Each group below is defined in the file that its
/// heading names.
class Battle {
public:
    static constexpr int BL = kWorldUnitsPerSceneUnit;
    static constexpr double MAX_READY_TIME = 30;  ///< Real seconds that linking and catching up may take.

    Battle() = delete;

    // These four are the world's own settings.
    static std::string& name;  ///< The map.
    static bool& is_online;
    static bool& is_newplayer_guide;
    static bool& is_end;

    static inline bool isPause = false;   ///< Holds the offline clock.
    static inline bool ch_pause = false;  ///< The tutorial's lock on walking.
    static inline double turnTime = 8;    ///< The battle's length in minutes.
    /// How long an offline battle lasts, and in proportion the tutorial's closing fight, which the server
    /// measures by its own setting: a program with a server of its own takes that setting's length.
    static inline int offline_frames = rules::kBattleFrames;
    static inline int exTime = 0;  ///< The frame from which that length counts.
    static inline Ref<BattlePanel> battle_panel;
    /// The server's verdict on a team match; null until it arrives.
    static inline std::shared_ptr<const protocol::game::smsg_match_battle_result> smsg_Match_Battle_Result;

    // battle.cpp

    /// Enters a battle whose scene has loaded.
    static void Awake(const std::string& map_name, bool online, bool is_guide = false);
    /// Begins the ready phase, which lasts until the world has caught up.
    static void Start();
    /// Once per engine frame.
    static void Update();
    /// The loading screen is closing: joins, and shows the display.
    static void LanGan();
    static void ShowBattlePanel();
    /// Leaves by the player's wish; in the tutorial, asks to skip it.
    static void hreturn();
    static void OnDestroy();
    /// The models, effects and items on screen.
    static BattleScene& scene();

    static void UpdateSelfData(std::shared_ptr<kez::player_t> player, const std::string& guid,
                               const std::string& battle_code,
                               std::vector<std::shared_ptr<kez::role_t>> roles, int quality,
                               const std::string& share_url, int eff_quatity);
    /// The last six digits of the clock's tick count, last first.
    static std::string GetTimeStr();

    // player_orders.cpp: online each is an operation for the server to relay; offline it acts at once.

    // These three wait for the flush after every second frame, and a later one replaces an earlier.
    static inline bool need_send_move_stop = false;
    static inline bool need_send_move_stop_action = false;  ///< What waits is a move, or else a stop.
    static inline int need_send_move_stop_r = 0;
    static inline bool need_send_attackr = false;
    static inline int need_send_attackr_r = 0;
    static void send_move(int r);
    static void send_stop(int r);
    static void send_attackr(int r);
    static void send_move_stop_true();
    static void send_attackr_true();

    /// 1 starts charging a throw, 0 ends it.
    static void send_prerelease(int state);
    /// Towards (x, y) in world units; `pzhen` is the frames charged.
    static void send_release(int id, double x, double y, double r, int pzhen);
    static void send_talent(int talent_id);
    static void send_battle_inside_msg(int id);
    static void send_change_skill();

    // auto_aim.cpp

    /// The enemy to aim at within `range`. The local unit must exist.
    static find_player GetNear(int range);

    // local_input.cpp: what the sticks and keys were doing at the last step.

    static inline const std::vector<std::string> holds_{"move", "attack", "jskill"};  ///< In reading order.
    static inline std::map<std::string, bool> is_hold_{{"move", false}, {"attack", false}, {"jskill", false}};
    static inline int move_hold_r_ = -1;
    static inline int attack_hold_r_ = -1;  ///< The aim last sent by either skill stick.
    static inline int key_hold_r_ = -1;     ///< The keys' heading, -1 for none. Kept from battle to battle.

    /// The skill in slot `pos` has changed: re-aims a stick that is held.
    static void ChangeSkill(int pos);

    // battle_requests.cpp

    /// Clears the world, and asks the server for a new one or starts an offline one.
    static void send_link();
    /// Puts the local player into the world.
    static void send_in();
    /// Clears the world and asks to have it rebuilt.
    static void send_reset();
    static void send_state();
    static void send_code();
    static void send_result();
    /// The MD5 digest of the world's snapshot, for diagnosis.
    static std::array<std::uint8_t, 16> get_string();
    /// Tells the game server that an offline battle runs (not 0) or does not (0).
    static void send_offline_state(int state);

    /// The signed-in player, as the wire has it.
    static std::uint64_t LocalGuid();
    static void SendBattleUdp(const google::protobuf::Message& msg, opclient_t opcode);
    static void SendBattleNullUdp(opclient_t opcode);
    /// On the state link.
    static void SendBattleTcp(const google::protobuf::Message& msg, opclient_t opcode);
    /// With `replies`, masks the screen with `text` for up to `time` seconds. `msg` may be null.
    static void SendCircle(opclient_t opcode, const google::protobuf::Message* msg,
                           const std::vector<opclient_t>& replies, const std::string& text, int time);

private:
    // battle.cpp

    /// False when the rest of this frame's work is to be skipped.
    static bool AwaitReadiness();
    /// Adds this frame to the real seconds that a link request has waited for its reply. Once they reach
    /// the limit, or at once when the battle link is gone, the battle is given up: `close` drops the links
    /// with the kind that tells the player why, and the player is taken back to the hall. True in the frame
    /// that gives it up, or that finds the links closed already for a reason of the game's own, which
    /// the player is told instead; nothing after that.
    static bool GiveUpUnansweredLink(double& waited, void (*close)());
    static bool AdvanceOfflineClock();
    static void EndOffline();
    static void Leave();
    /// Live, and every frame up to the frame limit played.
    static bool WorldCaughtUp();

    // player_orders.cpp

    static void ForgetOrders();
    static void send_move1(int r);
    static void send_stop1(int r);

    // local_input.cpp

    static void ForgetInput();
    static void ReadInput();

    // battle_replies.cpp

    static void RegisterMessage();
    static void RemoveRegisterMessage();
    static void SMSG_BATTLE_LINK(const protocol::game::smsg_battle_link& reply);
    static void SMSG_BATTLE_OP(const protocol::game::msg_battle_op& op);
    static void SMSG_BATTLE_ZHEN(const protocol::game::smsg_battle_zhen& tick);
    static void SMSG_BATTLE_FINISH();
    static void SMSG_GUIDE();
    static void SMSG_BATTLE_KICK(const protocol::game::smsg_battle_kick& kick);
    static void SMSG_MATCH_BATTLE_RESULT(const protocol::game::smsg_match_battle_result& result);
    static void AmendScore(const protocol::game::smsg_battle_link& reply);
    /// Shows and reports the server's end from the world as it stands.
    static void Finish();

    // battle_requests.cpp

    static void RequestLink();

    static inline bool ready_to_start_ = false;
    static inline double ready_time_ = 0;
    static inline double offlinet_ = 0;  ///< Real seconds not yet turned into frames.
    /// Real seconds that the world, cleared to be rebuilt, has waited for the server's link reply; none while
    /// nothing is asked.
    static inline std::optional<double> rebuild_time_;
    /// Real seconds that the link request of a kick, whose reply amends the scores and lifts the mask over
    /// the battle, has waited; none while nothing is asked.
    static inline std::optional<double> relink_time_;
    static inline bool IsScore = false;  ///< The next link reply only amends the scores.
    static inline int ScoreCount = 0;    ///< Amendments that changed the local score.
    /// The server's end came while the world was cleared, replaying or behind its frame limit: it waits until
    /// the world has played every frame released.
    static inline bool end_held_ = false;
    static const bool kReset;
};

}  // namespace game
