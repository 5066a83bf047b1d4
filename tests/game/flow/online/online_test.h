#pragma once

#include <gmock/gmock.h>

#include <functional>
#include <optional>
#include <string>

#include "engine/io/device.h"
#include "game/flow/state.h"
#include "game/net/proto/codec.h"
#include "game/net/proto/opcodes.h"
#include "game/shell/params.h"
#include "localserver/server.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/world_test.h"

namespace game {

/// The real game against the real local server, on real sockets. Only the screens are blank: each just keeps
/// the arguments it was shown with.
class OnlineTest : public test::WorldTest {
protected:
    OnlineTest();
    ~OnlineTest() override;

    /// As far as the account screen, with the server description loaded.
    void Launch(const std::string& token = "a token");
    /// What the account screen's start button does; returns once the mask has lifted.
    void PressStart();
    void SignIn();
    void Leave();

    /// Runs frames in which next to no game time passes, so that a slow machine sets off no timer.
    void RunUntil(const std::function<bool()>& condition);
    /// One hub tick each.
    void RunTicks(int count) { Step(count, 1.01f); }
    /// Delivers a message as if the server had sent it.
    void Receive(opclient_t opcode, const google::protobuf::Message& message);
    void ReceiveError(opclient_t code, const std::string& text = {});

    static bool IsShown(const std::string& panel);
    static const Params& ArgumentsOf(const std::string& panel);
    /// Whether the panel is up with the script text of that key.
    static testing::AssertionResult Shows(const std::string& panel, const std::string& key);
    static void PressDialogButton();

    test::LogCapture log_;
    test::TempAssets assets_;
    test::TempFolder folder_;
    engine::io::Device device_{{.data_dir = folder_.path() + "/client"}};
    std::optional<localserver::Server> server_;
    bool described_ = false;
    bool start_view_shown_ = false;
};

}  // namespace game
