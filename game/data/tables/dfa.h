#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/data/tables/table_source.h"

namespace game {

/// One state of the word filter: a prefix of at least one keyword.
struct DFAState {
    /// The child for `c`, made when missing.
    DFAState& add_goto(char c);

    std::map<char, std::unique_ptr<DFAState>> goto_;
    /// The state of the longest proper suffix that is also a prefix.
    const DFAState* failure_ = nullptr;
    const DFAState* parent_ = nullptr;
    /// The keywords that end here, longest first.
    std::vector<std::string> output_;
};

/// The prohibited-word filter: an Aho-Corasick automaton that finds every keyword in one pass over a text.
/// Matching is exact. It walks bytes, which in UTF-8 can only match at whole characters.
class DFA {
public:
    static DFA& _instance();

    DFA() { rebuild_dfa(); }

    /// Adds the words of t_prohibitword and rebuilds. Returns 0.
    int init(const TableSource& source = PackagedTables());

    /// Takes effect at the next rebuild. The empty text is no keyword.
    void add_keyword(const std::string& keyword);
    /// Rebuilds at once, when the keyword was there.
    void delete_keyword(const std::string& keyword);
    void rebuild_dfa();
    /// States free themselves, so these leave the filter as it is.
    void close_dfa() {}
    void clean_states(const DFAState& /*state*/) {}

    /// The text with each prohibited word replaced by "***".
    std::string search(const std::string& text) const;
    /// Whether the text holds a prohibited word.
    bool fei_fa(const std::string& text) const;

private:
    void do_add_word(const std::string& keyword);
    void do_failure();
    const DFAState* Next(const DFAState* state, char c) const;

    std::unique_ptr<DFAState> start_state_;
    std::set<std::string> key_words_;
};

}  // namespace game
