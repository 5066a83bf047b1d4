#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/data.h"

namespace engine {

/// Values spread evenly over 0..1.
template <class T>
class Ramp {
public:
    Ramp(std::initializer_list<T> stops) : stops_(stops) {}

    /// From a list or one value. Stays as it is when `data` is absent.
    void Read(const Data& data) {
        if (!data) return;
        stops_ = data.IsArray() ? data.As<std::vector<T>>() : std::vector{data.As<T>()};
        if (stops_.empty()) data.Fail("expected at least one value");
    }

    T At(float progress) const {
        const size_t last = stops_.size() - 1;
        const float place = Clamp01(progress) * static_cast<float>(last);
        const auto before = static_cast<size_t>(place);
        return Lerp(stops_[before], stops_[std::min(before + 1, last)], place - static_cast<float>(before));
    }

private:
    std::vector<T> stops_;
};

}  // namespace engine
