/*
 * Loads the three text tables and answers lookups in them with one shared language number. Each
 * parse function runs LoadTexts, which rebuilds its whole map, and each getter runs TextOr with
 * its own fallback. Until a table is parsed, its lookups give that fallback. Format stands apart
 * and works only on the template and values it is given.
 */
#include "game/data/tables/text_tables.h"

#include <fmt/core.h>

#include <cctype>

#include "engine/core/log.h"
#include "engine/core/replace_all.h"
#include "engine/core/utf8.h"
#include "game/data/tables/table.h"

namespace game {
namespace {

enum class OnRepeat { kSkip, kFail };

void LoadTexts(OrderedMap<std::string, t_lang>& texts, const Table& table, OnRepeat on_repeat) {
    texts.Clear();
    for (const Row& row : table) {
        const std::string key = row.Text(0);
        // The first row of a key wins. Without this test a repeat would add its columns to the
        // first row's list.
        if (texts.contains(key)) {
            if (on_repeat == OnRepeat::kFail) row.FailRepeatedKey();
            continue;
        }
        t_lang& text = texts[key];
        text.id = key;
        // Column 0 is the key and column 1 becomes lang[0], so kEnglish, which is 2, reads column
        // 3.
        for (int x = 1; x < row.columns(); ++x)
            text.lang.push_back(engine::ReplaceAll(row.Text(x), "##", "\n"));
    }
}

/// Labels pass finished texts through the lookups as well, so only a miss like "Panel_001" is a fault.
bool LooksLikeKey(std::string_view text) {
    // The parameter is unsigned because std::isalnum is undefined for negative values, which the
    // bytes of UTF-8 text can be as plain char.
    const auto is_key_character = [](unsigned char c) { return c == '_' || std::isalnum(c); };
    return text.find('_') != std::string_view::npos && std::ranges::all_of(text, is_key_character);
}

std::string TextOr(const std::string& fallback, const OrderedMap<std::string, t_lang>& texts,
                   const std::string& key, int language) {
    const t_lang* row = texts.Find(key);
    // A row may have fewer languages than the number asks for; that counts as a miss, just as an
    // absent key does.
    if (row && language >= 0 && language < std::ssize(row->lang)) return row->lang[language];
    if (LooksLikeKey(key)) engine::Log::Warning("the text key {} is missing", key);
    return fallback;
}

/// Drops a whole UTF-8 character, never half of one.
std::string_view WithoutFirstCharacter(std::string_view text) {
    std::size_t next = 0;
    engine::NextCharacter(text, next);
    return text.substr(next);
}

}  // namespace

OrderedMap<std::string, t_lang> TextTables::t_langs;
OrderedMap<std::string, t_script_str> TextTables::t_scripts;
OrderedMap<std::string, t_ui_label> TextTables::t_ui_labels;
int TextTables::language_ = kEnglish;

// Float has its own overload because widening it first would show the rounding: 0.1f gives "0.1"
// here, but 0.10000000149011612 as a double.
FormatValue::FormatValue(float value) : text(fmt::format("{}", value)) {}
FormatValue::FormatValue(double value) : text(fmt::format("{}", value)) {}

std::string TextTables::get_t_lang(const std::string& id) { return TextOr("", t_langs, id, language_); }

std::string TextTables::get_t_ui_string(const std::string& k) { return TextOr(k, t_ui_labels, k, language_); }

std::string TextTables::get_t_script_str(const std::string& key) {
    return TextOr(key, t_scripts, key, language_);
}

std::string TextTables::Format(std::string_view temp, const std::vector<FormatValue>& infos) {
    std::string result;
    std::string_view rest = temp;
    auto value = infos.begin();
    // One "%s" anywhere turns filling on, and from then any "%" with a character after it takes a
    // value, "%d" included. "Got %s of %d" with 3, 10 and 7 gives "Got [F843E7]3[-] of
    // [F843E7]10[-]7".
    if (temp.find("%s") != std::string_view::npos) {
        for (; value != infos.end(); ++value) {
            const std::size_t at = rest.find('%');
            // A "%" at the very end has no character after it to drop, so it stays as text.
            if (at == std::string_view::npos || at + 1 == rest.size()) break;
            result += fmt::format("{}[F843E7]{}[-]", rest.substr(0, at), value->text);
            rest = WithoutFirstCharacter(rest.substr(at + 1));
        }
    }
    // If the values run out first, the remaining placeholders stay in the text unfilled.
    result += rest;
    for (; value != infos.end(); ++value) result += value->text;
    return result;
}

void TextTables::parse_t_lang(const TableSource& source) {
    LoadTexts(t_langs, Table(source, "t_lang"), OnRepeat::kSkip);
}

void TextTables::parse_t_script_str(const TableSource& source) {
    LoadTexts(t_scripts, Table(source, "t_script_str"), OnRepeat::kFail);
}

void TextTables::parse_t_ui_label(const TableSource& source) {
    LoadTexts(t_ui_labels, Table(source, "t_ui_label"), OnRepeat::kSkip);
}

}  // namespace game
