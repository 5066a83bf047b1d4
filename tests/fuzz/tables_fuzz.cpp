// A table file as a content author may get it wrong: read cell by cell, then as one of the shipped tables
// that the game reads whole; and the words of the chat filter, with a text to filter.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/data/tables/config.h"
#include "game/data/tables/dbc.h"
#include "game/data/tables/dfa.h"

namespace {

/// Tables of every shape: numbers, rewards, texts and lists.
constexpr const char* kTables[] = {"t_role",        "t_shop",  "t_achievement",
                                   "t_battle_buff", "t_skill", "t_daily"};

void ReadCells(const std::string& text) {
    game::dbc table([&text](const std::string&) { return text; });
    table.load_txt("t_fuzzed");
    for (int y = 0; y < table.get_y(); ++y) {
        for (int x = 0; x < table.get_x(); ++x) {
            (void)table.get(x, y);
            try {
                (void)table.get_int(x, y);
                (void)table.get_double(x, y);
            } catch (const game::TableError&) {
            }
        }
    }
}

void ReadAsShipped(const std::string& name, const std::string& text) {
    const game::TableSource shipped = game::PackagedTables();
    try {
        game::Config::Init(game::Config::kEnglish, [&](const std::string& asked) {
            return asked == name ? std::optional(text) : shipped(asked);
        });
    } catch (const std::exception&) {
    }
}

void Filter(std::string_view bytes) {
    const std::size_t cut = bytes.find('\n');
    game::DFA filter;
    for (std::size_t start = 0; start < std::min(cut, bytes.size());) {
        const std::size_t end = std::min(bytes.find(' ', start), std::min(cut, bytes.size()));
        filter.add_keyword(std::string(bytes.substr(start, end - start)));
        start = end + 1;
    }
    filter.rebuild_dfa();
    const std::string text(cut == std::string_view::npos ? std::string_view() : bytes.substr(cut + 1));
    (void)filter.search(text);
    (void)filter.fei_fa(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
        case 0:
            ReadCells(std::string(bytes));
            break;
        case 1:
            ReadAsShipped(kTables[(data[0] / 3) % std::size(kTables)], std::string(bytes));
            break;
        default:
            Filter(bytes);
            break;
    }
    return 0;
}
