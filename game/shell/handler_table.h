#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/subscription.h"
#include "game/shell/handler.h"

namespace game {

/// Ordered lists of handlers by key.
template <class Key, class Envelope>
class HandlerTable {
public:
    /// Whether the key has ever had a handler.
    bool Knows(const Key& key) const { return lists_.contains(key); }

    engine::Subscription Add(const Key& key, Handler<Envelope> handler) {
        std::shared_ptr<List>& list = lists_[key];
        if (!list) list = std::make_shared<List>();
        list->push_back({++last_id_, std::move(handler)});
        return engine::Subscription([weak = std::weak_ptr(list), id = last_id_] {
            if (const auto live = weak.lock())
                std::erase_if(*live, [id](const Entry& entry) { return entry.id == id; });
        });
    }

    /// Walks the live list by index: a handler added meanwhile runs too, and one that removes itself makes
    /// the next miss this message. An exception ends the walk.
    void Dispatch(const Key& key, const Envelope& message) const {
        const auto found = lists_.find(key);
        if (found == lists_.end()) return;
        const List& list = *found->second;
        for (std::size_t i = 0; i < list.size(); ++i) list[i].handler(message);
    }

private:
    struct Entry {
        std::uint64_t id;
        Handler<Envelope> handler;
    };
    using List = std::vector<Entry>;

    std::map<Key, std::shared_ptr<List>> lists_;  ///< Shared, because a subscription may outlive the table.
    std::uint64_t last_id_ = 0;
};

}  // namespace game
