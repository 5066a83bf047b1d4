#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/data/tables/ordered_map.h"
#include "game/data/tables/table_source.h"

namespace game {

/// One text in every language, by language number.
struct t_lang {
    std::string id;
    std::vector<std::string> lang;
};
using t_ui_label = t_lang;
using t_script_str = t_lang;

/// A value that `Config::Format` can fill in: a text or a number.
struct FormatValue {
    FormatValue(std::string value) : text(std::move(value)) {}
    FormatValue(std::string_view value) : text(value) {}
    /// Null reads as the empty text.
    FormatValue(const char* value) : text(value ? value : "") {}
    FormatValue(std::integral auto value) : text(std::to_string(value)) {}
    FormatValue(float value);
    FormatValue(double value);

    std::string text;
};

/// Everything the player reads, in the language chosen at launch.
class TextTables {
public:
    static constexpr int kSimplifiedChinese = 0;
    static constexpr int kEnglish = 2;

    static OrderedMap<std::string, t_lang> t_langs;
    static OrderedMap<std::string, t_script_str> t_scripts;
    static OrderedMap<std::string, t_ui_label> t_ui_labels;

    /// A text named by another table; empty when there is none.
    static std::string get_t_lang(const std::string& id);
    /// The text of a screen label; the key itself when there is none.
    static std::string get_t_ui_string(const std::string& k);
    /// A text that code asks for; the key itself when there is none.
    static std::string get_t_script_str(const std::string& key);

    /// Fills each "%" placeholder with the next value, highlighted. Values that find no placeholder, and all
    /// values of a template without "%s", are appended as they are.
    static std::string Format(std::string_view temp, const std::vector<FormatValue>& infos);

protected:
    static void parse_t_lang(const TableSource& source);
    static void parse_t_script_str(const TableSource& source);
    static void parse_t_ui_label(const TableSource& source);

    static int language_;
};

/// The text of that key in the player's language, or the key itself when there is none.
inline std::string ScriptText(std::string_view key) { return TextTables::get_t_script_str(std::string(key)); }

}  // namespace game
