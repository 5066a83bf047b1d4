#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "game/data/rules/battle_length.h"
#include "game/data/tables/text_tables.h"

namespace localserver {

struct BattleSettings {
    int seats = 6;  ///< Players of a single battle; robots take the seats that no human does.
    int teams = 2;
    int team_size = 5;  ///< As many as the team room has seats.
    /// Every battle's length, online and offline; the tutorial's closing fight is shortened in proportion.
    /// The HUD's clock of an online battle always counts down from the default, and a client with a server of
    /// its own plays its offline battles for this long.
    int frames = game::rules::kBattleFrames;
    std::chrono::microseconds tick = std::chrono::milliseconds(50);
    int checksum_period = 100;  ///< In frames.
    /// How long a battle waits for its first link before it is given up, unplayed and unpaid.
    std::chrono::milliseconds link_timeout{60'000};
    /// From the last tick to the finish notice, which stops the frames that a client has not played yet.
    std::chrono::milliseconds finish_delay{500};
    /// How long a finished battle waits for its players' reports.
    std::chrono::milliseconds report_timeout{10'000};
    /// How long a link stays open once its battle is over. Its client closes it as it leaves the end screens,
    /// and nothing more comes over it.
    std::chrono::milliseconds finished_link_timeout{10'000};
    /// How long a team searches for others before robots fill its battle.
    std::chrono::milliseconds team_search{500};
    /// Pays by the first client report that has every list, as if it were the replay's: only for tests that
    /// set a battle's outcome in the client's world.
    bool trust_reports = false;
    /// The most bytes of operations in a link reply. The rest of a long battle's log follows as the live
    /// stream would have carried it, each operation and tick a frame of its own.
    std::size_t largest_history_piece = 1 << 20;
};

struct Settings {
    std::string data_dir;  ///< Holds the database; made when missing.

    std::string address = "127.0.0.1";  ///< Numeric; where to listen.
    // 0 takes a free port.
    std::uint16_t http_port = 0;    ///< Server description and account service.
    std::uint16_t game_port = 0;    ///< TCP: gate, game and battle-state links.
    std::uint16_t battle_port = 0;  ///< UDP: the battle link.

    // What clients are told to connect to, where that differs from the above: a host name, a proxy's port.
    std::string public_host;
    std::uint16_t public_battle_port = 0;

    bool tutorial = true;  ///< Whether new players start in the tutorial.
    /// The language of the server's own mail, numbered as the game's: 0 and 1 Chinese, else English.
    int language = game::TextTables::kEnglish;
    int robots = 12;  ///< Robot players, kept on the leaderboards and among the friend suggestions.
    /// The launcher's current version, which the platform version service announces, and where to get it.
    std::string platform_version = "1.0";
    std::string platform_download;
    BattleSettings battle;

    /// How long an upload may take to arrive once its headers are in: the largest, a gibibyte, at 15 Mbit/s.
    /// Past it the request is refused, as when the client falls silent.
    std::chrono::milliseconds http_request_deadline{10 * 60'000};
    /// How long any other HTTP request may take to arrive whole, and an upload its headers.
    std::chrono::milliseconds http_headers_deadline{10'000};

    /// Access key ids and their secrets that the object store accepts signatures of.
    std::map<std::string, std::string> object_store_keys = {{"glimmock-local", "glimmock-local-secret"}};
    /// What the object store may hold in all, bytes and objects: every launcher has its key.
    std::uint64_t object_store_bytes = std::uint64_t{16} << 30;
    std::size_t object_store_objects = 100'000;
    /// How many files one player may have announced to the upload service, and everybody together: each
    /// takes a record of up to some 16 KiB and a file on the disk, however small its announced size.
    std::size_t upload_files_per_player = 1'000;
    std::size_t upload_files = 100'000;
    /// How many of them the players may have announced from one address together, so that a few addresses
    /// cannot take them all: a household behind one router shares an address, and meets a quarter of the
    /// whole only with 25 players each at their own bound. The server's own machine has no such bound.
    std::size_t upload_files_per_address = 25'000;

    /// The program that replays finished battles; empty for the one beside the running program.
    std::string referee;

    /// Milliseconds since 1970, UTC; the system's clock when empty. Called on the server's thread.
    std::function<std::uint64_t()> clock;
};

}  // namespace localserver
