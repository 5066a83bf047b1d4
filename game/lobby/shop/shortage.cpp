/*
 * Tells the player that a price cannot be met, in a form that depends on the currency.
 * ShowShortage opens a dialog with two actions for jewels where the channel sells them and shows a
 * short notice otherwise; both take the currency's name from its table row. The texts arrive as
 * script keys, so each screen can word its own answer.
 */
#include "game/lobby/shop/shortage.h"

#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/net/prompts.h"
#include "game/shell/platform_config.h"

namespace game {
namespace {

constexpr int kJewelColour = 2;
/// The channel in which jewels are not sold.
constexpr std::string_view kNoJewelChannel = "android_kelptor";

}  // namespace

bool InNoJewelChannel() { return platform_config_common::m_platform == kNoJewelChannel; }

// An unknown colour yields a reference to a static empty string, which outlives the call; find
// adds no entry to the map.
const std::string& FontColor(int color) {
    static const std::string kNone;
    const auto found = self::font_color.find(color);
    return found == self::font_color.end() ? kNone : found->second;
}

void ShowShortage(int currency, const ShortageTexts& texts, Action first, Action second,
                  const std::function<void()>& before_dialog) {
    if (currency == kResourceJewel && !InNoJewelChannel()) {
        if (before_dialog) before_dialog();
        const tdic_resource* jewel = Config::get_t_resource(kResourceJewel);
        const std::string text = Config::Format(ScriptText(texts.jewel_prompt),
                                                {FontColor(kJewelColour), jewel ? jewel->name : ""});
        // An action that is not set goes in as a null parameter, so the later parameters keep
        // their positions.
        GUIRoot::ShowGUI("SelectPanel",
                         {text, ScriptText(texts.first_button), first ? Param(first) : Param(nullptr),
                          ScriptText(texts.second_button), second ? Param(second) : Param(nullptr)});
        return;
    }
    const tdic_resource* row = Config::get_t_resource(currency);
    prompts::ShowNotice(Config::Format(ScriptText(texts.other_prompt),
                                       {FontColor(row ? row->color : 0), row ? row->name : ""}));
}

}  // namespace game
