#pragma once

#include <map>
#include <memory>
#include <queue>
#include <stdexcept>
#include <string>

#include "host/core/value.h"

namespace Tavrin::Execute {

/// A keyed bag of values.
class QueryDataList {
public:
    /// A key already present fails and leaves the bag as it was.
    void SetData(const std::string& key, Value value) {
        if (!map.emplace(key, std::move(value)).second)
            throw std::invalid_argument("the key is already exist");
    }
    /// None for an absent key or a null value; a value of another type is a cast failure.
    template <class T>
    T GetData(const std::string& key) const {
        const auto found = map.find(key);
        return found == map.end() ? T{} : found->second.As<T>();
    }
    void Dispose() { map.clear(); }

    std::map<std::string, Value> map;
};

/// A decision tree without behaviour yet.
class SwitchNode : public Instance {
public:
    std::string name;
    std::shared_ptr<SwitchNode> trued, or_, falsed;
    void Dispose();
};

class Switcher {
public:
    void Excuted() {}
    std::shared_ptr<SwitchNode> root;
};

/// A queue of jobs that is emptied without running them.
class UnsafeRunnable {
public:
    struct Job {
        virtual ~Job() = default;
        virtual void Execute() = 0;
    };

    void Execute(std::shared_ptr<Job> job) { Jobs.push(std::move(job)); }
    void DoRunning() {
        while (!Jobs.empty()) Jobs.pop();
    }

    std::queue<std::shared_ptr<Job>> Jobs;
};

}  // namespace Tavrin::Execute
