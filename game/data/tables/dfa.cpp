#include "game/data/tables/dfa.h"

#include <algorithm>
#include <functional>
#include <queue>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "game/data/tables/table.h"

namespace game {

DFAState& DFAState::add_goto(char c) {
    std::unique_ptr<DFAState>& child = goto_[c];
    if (!child) {
        child = std::make_unique<DFAState>();
        child->parent_ = this;
    }
    return *child;
}

DFA& DFA::_instance() {
    static DFA filter;
    return filter;
}

int DFA::init(const TableSource& source) {
    for (const Row& row : Table(source, "t_prohibitword")) add_keyword(row.Text(0));
    rebuild_dfa();
    return 0;
}

void DFA::add_keyword(const std::string& keyword) {
    if (!keyword.empty()) key_words_.insert(keyword);
}

void DFA::delete_keyword(const std::string& keyword) {
    if (key_words_.erase(keyword) > 0) rebuild_dfa();
}

void DFA::rebuild_dfa() {
    start_state_ = std::make_unique<DFAState>();
    start_state_->failure_ = start_state_.get();
    for (const std::string& keyword : key_words_) do_add_word(keyword);
    do_failure();
}

void DFA::do_add_word(const std::string& keyword) {
    DFAState* state = start_state_.get();
    for (const char c : keyword) state = &state->add_goto(c);
    state->output_.push_back(keyword);
}

// Breadth first, because a state's failure link is found through those of shallower states.
void DFA::do_failure() {
    std::queue<DFAState*> waiting({start_state_.get()});
    for (; !waiting.empty(); waiting.pop()) {
        const DFAState* parent = waiting.front();
        for (const auto& [c, child] : parent->goto_) {
            child->failure_ = parent == start_state_.get() ? parent : Next(parent->failure_, c);
            const auto& inherited = child->failure_->output_;
            child->output_.insert(child->output_.end(), inherited.begin(), inherited.end());
            waiting.push(child.get());
        }
    }
}

const DFAState* DFA::Next(const DFAState* state, char c) const {
    while (state != start_state_.get() && !state->goto_.contains(c)) state = state->failure_;
    const auto child = state->goto_.find(c);
    return child == state->goto_.end() ? state : child->second.get();
}

// Replacing every occurrence of a keyword at its first match, over the text replaced so far, means: the
// keywords in the order the scan first matches them, each taking its occurrences left to right, without
// overlap, that no earlier keyword has taken. That is worked out on one scan's findings here, so the cost
// stays linear in the text; a keyword is replaced once, so the asterisks that stand for one word never match
// another.
std::string DFA::search(const std::string& text) const {
    struct Occurrence {
        std::size_t begin, end;
    };
    std::vector<std::string_view> matched;
    std::unordered_set<std::string_view> seen;
    std::unordered_map<std::string_view, std::vector<Occurrence>> occurrences;
    const DFAState* state = start_state_.get();
    for (std::size_t at = 0; at < text.size(); ++at) {
        state = Next(state, text[at]);
        if (state->output_.empty()) continue;
        if (seen.insert(state->output_.front()).second) matched.push_back(state->output_.front());
        for (const std::string& keyword : state->output_) {
            occurrences[keyword].push_back({at + 1 - keyword.size(), at + 1});
        }
    }

    std::vector<std::size_t> taken_until(text.size(), 0);  ///< Past its end at an occurrence's start, else 0.
    std::vector<bool> taken(text.size(), false);
    for (const std::string_view keyword : matched) {
        std::size_t free_from = 0;
        for (const auto [begin, end] : occurrences[keyword]) {
            if (begin < free_from ||
                std::any_of(taken.begin() + static_cast<std::ptrdiff_t>(begin),
                            taken.begin() + static_cast<std::ptrdiff_t>(end), std::identity())) {
                continue;
            }
            std::fill(taken.begin() + static_cast<std::ptrdiff_t>(begin),
                      taken.begin() + static_cast<std::ptrdiff_t>(end), true);
            taken_until[begin] = end;
            free_from = end;
        }
    }

    std::string masked;
    masked.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        if (taken_until[at] > 0) {
            masked += "***";
            at = taken_until[at];
        } else {
            masked += text[at++];
        }
    }
    return masked;
}

bool DFA::fei_fa(const std::string& text) const {
    const DFAState* state = start_state_.get();
    for (const char c : text) {
        state = Next(state, c);
        if (!state->output_.empty()) return true;
    }
    return false;
}

}  // namespace game
