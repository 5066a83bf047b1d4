/*
 * Loads a map's grass file into rows of integers and answers lookups by cell. load_obs reads the
 * text and either copies the rows of the last parsed text or has Parse build them. Rows are stored
 * as in the file, top first, and get turns them over so that y counts from the bottom.
 */
#include "game/battle/obstancle.h"

#include <optional>
#include <stdexcept>

#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/core/parse_number.h"

namespace game {

void obstancle::load_obs(const std::string& name) {
    engine::Log::Info("loading the grass of {}", name);
    m_name = name;
    clear();
    auto text = engine::Assets::Read("config/mission/" + name, ".txt");
    if (!text) throw std::runtime_error("err config__" + name);
    // Every rejoin loads its map again: the rows of the same text are copied, not parsed again.
    struct Parsed {
        std::string text;
        std::vector<std::vector<int>> records;
    };
    // One entry shared by all instances. It is matched by text, not by name, so changed contents
    // are parsed again.
    static std::optional<Parsed> last;
    if (last && last->text == *text) {
        m_records = last->records;
        m_xnum = get_x();
        m_ynum = get_y();
        return;
    }
    last.reset();
    Parse(*text);
    // The text is moved only now, since Parse reads it through a view.
    last = Parsed{std::move(*text), m_records};
}

void obstancle::Parse(std::string_view text) {
    clear();
    // If a later line fails, the sizes stay 0 and get answers -1 although some rows are already
    // stored.
    m_xnum = m_ynum = 0;
    std::vector<int> row;
    for (std::size_t end; (end = text.find_first_of("\t\n")) != text.npos; text.remove_prefix(end + 1)) {
        row.push_back(ParseValue(text.substr(0, end)));
        if (text[end] != '\n') continue;
        if (!m_records.empty() && std::ssize(row) != get_x())
            Fail("its length differs from the first line's");
        m_records.push_back(std::move(row));
        row.clear();
    }
    if (m_records.empty()) Fail("there is no complete line");
    m_xnum = get_x();
    m_ynum = get_y();
}

int obstancle::get(int x, int y) const {
    if (x < 0 || x >= m_xnum || y < 0 || y >= m_ynum) return -1;
    // For "1\t2\n3\t4\n", get(0, 0) reads m_records[1][0], which is 3.
    return m_records[m_ynum - 1 - y][x];
}

int obstancle::ParseValue(std::string_view text) const {
    if (const std::optional<int> value = engine::TryParseNumber<int>(text)) return *value;
    Fail(fmt::format("{:?} is not an integer", text));
}

void obstancle::Fail(std::string_view problem) const {
    throw std::runtime_error(fmt::format("grass file {}, line {}: {}", m_name, get_y() + 1, problem));
}

}  // namespace game
