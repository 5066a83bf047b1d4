#include "game/data/tables/dfa.h"

#include <queue>

#include "engine/core/replace_all.h"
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

std::string DFA::search(const std::string& text) const {
    std::string masked = text;
    const DFAState* state = start_state_.get();
    for (const char c : text) {
        state = Next(state, c);
        if (!state->output_.empty())
            masked = engine::ReplaceAll(std::move(masked), state->output_.front(), "***");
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
