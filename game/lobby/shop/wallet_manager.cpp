/*
 * Turns requests to authorize, transfer and sign into "/"-joined text for a wallet application,
 * and its "/"-joined answers back into state and callbacks. A request goes through Call, which
 * hands the application a function leading to Answer, and Answer picks a handler by the result
 * method's name. The handlers split an answer into code, type and JSON with ReadResult.
 * Authorization stores Address and IsLogin; signing later passes that stored Address to its own
 * callback, so authorizing comes first if the callback is to receive an address.
 */
#include "game/lobby/shop/wallet_manager.h"

#include <optional>

#include "engine/core/data.h"
#include "engine/core/log.h"
#include "engine/core/parse_number.h"
#include "game/data/rules/tokens.h"
#include "game/shell/wallet_config.h"

namespace game {
namespace {

/// The kind of answer that carries the wallet's address.
constexpr int kAddressAnswer = 1;

// One answer taken apart: "0/1/{}" gives code 0, type 1 and json "{}", which is still unparsed
// text.
struct Result {
    int code = 0;
    int type = 0;
    std::string json;
};

/// Splits at the first two "/" only, so that a "/" inside the JSON stays there.
std::optional<Result> ReadResult(const std::string& text) {
    const std::size_t first = text.find('/');
    const std::size_t second = first == std::string::npos ? std::string::npos : text.find('/', first + 1);
    // Two separators are the minimum: "0/{}" has one and counts as no answer.
    if (second == std::string::npos) return std::nullopt;
    const auto code = engine::TryParseNumber<int>(text.substr(0, first));
    // In "0/1/{}" the separators stand at 1 and 3, so the type is 3 - 1 - 1 = 1 character long,
    // from position 2.
    const auto type = engine::TryParseNumber<int>(text.substr(first + 1, second - first - 1));
    if (!code || !type) return std::nullopt;
    return Result{*code, *type, text.substr(second + 1)};
}

/// The JSON part of an answer; nothing when it is not JSON.
std::optional<engine::Data> ReadJson(const std::string& json) {
    // A parse error ends here as an empty result, so the handlers can log the whole answer instead
    // of throwing through the wallet application that called them.
    try {
        return engine::Data::Parse(json, "the wallet's answer");
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

/// A text member of the JSON part, or nothing.
std::optional<std::string> TextMember(const engine::Data& json, std::string_view name) {
    // The object test comes first, so the name is looked up only in JSON that can have members.
    if (!json.IsObject() || !json[name].IsString()) return std::nullopt;
    return json[name].As<std::string>();
}

}  // namespace

// Stands in for a wallet application by answering as if the user had cancelled: "authorize" gets
// OnAuthorizeFinished with "2/0/{}". The answer is given before this call returns. A method
// outside the table gets no answer.
void AbsentWallet::Call(const std::string& method, const std::string& text, const Answer& answer) {
    engine::Log::Info("wallet {}: {} (no wallet application on this device)", method, text);
    static const std::pair<std::string_view, std::string_view> kResultMethods[] = {
        {"authorize", "OnAuthorizeFinished"},
        {"transfer", "OnTransferFinished"},
        {"signature", "OnSignatureFinished"}};
    for (const auto& [call, result] : kResultMethods) {
        if (call == method) answer(std::string(result), std::to_string(AuthorizeType::Cancel) + "/0/{}");
    }
}

WalletManager::WalletManager() = default;

WalletManager& WalletManager::GetInstance() {
    static WalletManager instance;
    return instance;
}

// The application held before is destroyed here. After a null one, the next Call makes an
// AbsentWallet.
void WalletManager::SetApp(std::unique_ptr<WalletApp> app) { GetInstance().app_ = std::move(app); }

bool WalletManager::IsAddress(std::string_view text) { return rules::IsWalletAddress(text); }

void WalletManager::Call(const std::string& method, const std::string& text) {
    if (!app_) app_ = std::make_unique<AbsentWallet>();
    // The answer may come during this call or long after it. Capturing `this` holds for both,
    // since the only way to the manager is the static in GetInstance.
    app_->Call(method, text, [this](const std::string& result_method, const std::string& result) {
        Answer(result_method, result);
    });
}

// The names matched here are the ones an application must answer with; any other is logged and
// dropped.
void WalletManager::Answer(const std::string& method, const std::string& result) {
    if (method == "OnAuthorizeFinished") return OnAuthorizeFinished(result);
    if (method == "OnTransferFinished") return OnTransferFinished(result);
    if (method == "OnSignatureFinished") return OnSignatureFinished(result);
    engine::Log::Error("wallet: no answer is called {}", method);
}

void WalletManager::Authorize(std::function<void(const std::string&)> callback) {
    // Stored before the call because an application may answer before Call returns, as
    // AbsentWallet does. A second request replaces the callback of one still waiting.
    AuthorizeAction = std::move(callback);
    const std::string text = fmt::format("1/{}", WalletConfig::chainId);
    engine::Log::Info("content:{}", text);
    Call("authorize", text);
}

// True means that the request was handed over, not that tokens moved: the outcome arrives in
// OnTransferFinished.
bool WalletManager::Transfer(const std::string& from, const std::string& to, const std::string& amount) {
    // Fields are joined by "/", so anything but an address could move the others.
    if (!IsAddress(from) || !IsAddress(to)) {
        engine::Log::Error("wallet: refused a transfer between {} and {}", from, to);
        return false;
    }
    Call("transfer", fmt::format("1/{}/Transfer/{}/{}/{}/{}/{}/", WalletConfig::chainId, from,
                                 WalletConfig::ReceiveQixAddress, to, amount, WalletConfig::signType));
    return true;
}

void WalletManager::Signature(const std::string& text,
                              std::function<void(const std::string&, const std::string&)> callback) {
    SignatureAction = std::move(callback);
    std::string icon = WalletConfig::IconAddress;
    // The icon's own "/" would read as field separators, so "a/b" is sent as "a|b".
    std::replace(icon.begin(), icon.end(), '/', '|');
    Call("signature", fmt::format("1/{}/{}/{}/{}/ethPersonalSign/{}/ ", WalletConfig::chainId,
                                  WalletConfig::AppName, icon, WalletConfig::AppId, text));
}

void WalletManager::OnAuthorizeFinished(const std::string& text) {
    const std::optional<Result> result = ReadResult(text);
    if (!result) return engine::Log::Error("wallet: an authorization answered {}", text);
    const std::optional<engine::Data> answer = ReadJson(result->json);
    // The JSON has to parse even when the user cancelled; the "{}" of "2/0/{}" is enough.
    if (!answer) return engine::Log::Error("wallet: an authorization answered {}", text);
    // The address is taken before the code is looked at, so an answer of type 1 updates it even
    // when authorization did not succeed.
    if (result->type == kAddressAnswer) {
        if (const auto wallet = TextMember(*answer, "wallet")) Address = *wallet;
    }
    if (result->code != AuthorizeType::Success)
        return engine::Log::Info("wallet: authorization ended {}", result->code);
    IsLogin = true;
    // Passes the address held now, which comes from this answer only if its type was 1 and it had
    // a text member "wallet".
    if (AuthorizeAction) AuthorizeAction(Address);
}

// Only the code counts here. The JSON part is not parsed, and no callback is told of the outcome.
void WalletManager::OnTransferFinished(const std::string& text) {
    const std::optional<Result> result = ReadResult(text);
    if (!result) return engine::Log::Error("wallet: a transfer answered {}", text);
    engine::Log::Info("wallet: a transfer ended {}", result->code);
    if (result->code == AuthorizeType::Success) IsLogin = true;
}

void WalletManager::OnSignatureFinished(const std::string& text) {
    const std::optional<Result> result = ReadResult(text);
    if (!result) return engine::Log::Error("wallet: a signature answered {}", text);
    // Tested before the JSON is parsed, so a cancelled signing needs no valid JSON, unlike an
    // authorization.
    if (result->code != AuthorizeType::Success)
        return engine::Log::Info("wallet: signing ended {}", result->code);
    const std::optional<engine::Data> answer = ReadJson(result->json);
    // Empty both when the text is not JSON and when it has no "sign" text; either way the callback
    // does not run.
    const std::optional<std::string> sign = answer ? TextMember(*answer, "sign") : std::nullopt;
    if (!sign) return engine::Log::Error("wallet: a signature answered {}", text);
    if (SignatureAction) SignatureAction(Address, *sign);
}

}  // namespace game
