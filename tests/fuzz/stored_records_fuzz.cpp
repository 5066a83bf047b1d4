// A player's stored records as a damaged disk leaves them in the server's database: his own record or his
// welcome mail, cut at any byte and followed by any bytes, which a record that still decodes takes as more
// fields. The server may refuse him, but it answers each of his requests, and another player still gets in.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/net/proto/codec.h"
#include "game/net/proto/frame.h"
#include "game/net/proto/login.pb.h"
#include "localserver/handlers/handlers.h"
#include "localserver/storage/database.h"
#include "tests/fuzz/server/game_link.h"
#include "tests/fuzz/server/server_in_process.h"

namespace {

using enum game::opclient_t;

/// A row of the server's file: how it is stored, with its key (?1), its owner (?2) and its record (?3), and
/// the record as the server stored it. Stored again whole after each input, also where a request took it
/// away.
struct StoredRecord {
    const char* store;
    std::uint64_t key;
    std::uint64_t owner;
    std::string sound;
};

/// The server, with the fuzzer's player signed in once, and his records as they were stored then.
struct Running {
    Running() {
        // A sign-in sent again would end the link before the player's own requests; the player's record is
        // asked for first and last.
        for (const auto& [opcode, route] : localserver::AllRoutes()) {
            if (!route.before_sign_in && opcode != CMSG_LOGIN_PLAYER) opcodes.push_back(opcode);
        }
        fuzz::Link link(port());
        link.SignIn("fuzzer");
        link.Send(game::BuildFrame(CMSG_LOGIN_PLAYER));
        const std::uint64_t guid =
            game::Decode<protocol::game::smsg_login_player>(link.Await(SMSG_LOGIN_PLAYER)).player().guid();
        const auto player = database.FirstRow("SELECT record FROM players WHERE guid = ?", {guid});
        const auto mail = database.FirstRow("SELECT guid, record FROM mails WHERE owner = ?", {guid});
        if (!player || !mail) std::abort();
        records = {
            {"INSERT OR REPLACE INTO players (guid, record) VALUES (?1, ?3)", guid, guid, player->bytes(0)},
            {"INSERT OR REPLACE INTO mails (guid, owner, record) VALUES (?1, ?2, ?3)", mail->number(0), guid,
             mail->bytes(1)}};
    }

    std::uint16_t port() const { return static_cast<std::uint16_t>(server.settings().game_port); }

    void Store(const StoredRecord& record, const std::string& bytes) {
        database.Run(record.store, {record.key, record.owner, std::string_view(bytes)});
    }

    fuzz::ServerInProcess server{"stored_records"};
    localserver::Database database{server.folder()};
    std::vector<game::opclient_t> opcodes;
    std::vector<StoredRecord> records;
};

Running& TheServer() {
    static Running running;
    return running;
}

/// The player's record as the sign-in takes it; false when the server refuses it, as it may a record that
/// does not read, which fails every request of its player alike.
bool LoadPlayer(fuzz::Link& link, bool refusal_ends) {
    link.Send(game::BuildFrame(CMSG_LOGIN_PLAYER));
    for (;;) {
        const game::Frame frame = link.Next();
        if (frame.opcode == SMSG_LOGIN_PLAYER) return true;
        if (refusal_ends && frame.opcode == SMSG_ERROR) return false;
    }
}

/// Every other request of a signed-in player, each with no body. The server answers in order, so the answer
/// to the player's record, asked for last, comes after all of theirs; a record that read at first still reads
/// then, for the server stores only records that it wrote itself.
void AskEverything(Running& running, fuzz::Link& link) {
    if (!LoadPlayer(link, /*refusal_ends=*/true)) return;
    for (const game::opclient_t opcode : running.opcodes) link.Send(game::BuildFrame(opcode));
    LoadPlayer(link, /*refusal_ends=*/false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    Running& running = TheServer();
    // Which record, where it is cut, and what follows the cut.
    const StoredRecord& record = running.records[data[0] % running.records.size()];
    const std::size_t cut = std::min(data[1] | std::size_t{data[2]} << 8U, record.sound.size());
    running.Store(record,
                  record.sound.substr(0, cut).append(reinterpret_cast<const char*>(data) + 3, size - 3));
    {
        fuzz::Link link(running.port());
        try {
            link.SignIn("fuzzer");
            AskEverything(running, link);
        } catch (const std::runtime_error&) {
            // A record that does not read may cost its player his sign-in, or his link.
        }
    }
    running.Store(record, record.sound);
    fuzz::Link bystander(running.port());
    try {
        bystander.SignIn("bystander");
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "%s\n", error.what());
        std::abort();
    }
    return 0;
}
