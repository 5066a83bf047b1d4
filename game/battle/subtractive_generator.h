#pragma once

#include <array>
#include <cstdlib>
#include <limits>

namespace game {

/// Knuth's subtractive generator, in the exact form that every peer must reproduce.
class SubtractiveGenerator {
public:
    explicit SubtractiveGenerator(int seed) {
        int previous = kSeedBase - (seed == std::numeric_limits<int>::min() ? kModulus : std::abs(seed));
        int value = 1;
        cells_[kCells] = previous;
        for (int i = 1; i < kCells; ++i) {
            int& cell = cells_[21 * i % kCells];
            cell = value;
            value = Wrap(previous - value);
            previous = cell;
        }
        // Each cell takes away the one 31 places on, counted round the cells.
        constexpr int kAhead = 31;
        for (int pass = 0; pass < 4; ++pass) {
            for (int i = 1; i <= kCells - kAhead; ++i) cells_[i] = Wrap(cells_[i] - cells_[i + kAhead]);
            for (int i = kCells - kAhead + 1; i <= kCells; ++i)
                cells_[i] = Wrap(cells_[i] - cells_[i + kAhead - kCells]);
        }
    }

    /// A value in [0, 1).
    double Next() {
        if (++next_ > kCells) next_ = 1;
        if (++far_ > kCells) far_ = 1;
        const int difference = cells_[next_] - cells_[far_];
        cells_[next_] = difference == kModulus ? kModulus - 1 : Wrap(difference);
        // Dividing instead would round some values differently.
        return cells_[next_] * (1.0 / kModulus);
    }

private:
    static constexpr int kModulus = std::numeric_limits<int>::max();
    static constexpr int kSeedBase = 161803398;
    static constexpr int kCells = 55;

    static int Wrap(int value) { return value < 0 ? value + kModulus : value; }

    std::array<int, kCells + 1> cells_{};  ///< Cell 0 is unused.
    int next_ = 0;
    int far_ = 21;
};

}  // namespace game
