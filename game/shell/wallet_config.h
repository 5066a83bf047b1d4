#pragma once

#include <string>

#include "game/shell/engine_names.h"

namespace game {

/// The chain that wallet calls name, and the addresses of the build. It lives in the main scene; until it
/// is created every call names chain 0. It builds the wallet chooser, which makes the wallet manager.
class WalletConfig : public Component {
public:
    static constexpr std::string_view kTypeName = "WalletConfig";

    enum class ServerType { TEST, ONLINE };

    static inline int chainId = 0;
    static inline std::string AppName = "Halcyon Roost";
    /// Where token transfers go.
    static inline std::string ReceiveQixAddress;
    /// The token's contract on the chosen chain; no call sends it.
    static inline std::string AssetQixAddress;
    /// The token chain's name as the wallet shows it.
    static inline std::string signType;
    /// The application's icon for the signing screen, and the wallet application's id for it.
    static inline std::string IconAddress;
    static inline std::string AppId;

    ServerType serverType = ServerType::TEST;

    void Load(const engine::Data& data) override;

private:
    void OnCreate() override;
    void OnStart() override;

    std::string test_contract_;
    std::string online_contract_;
};

}  // namespace game
