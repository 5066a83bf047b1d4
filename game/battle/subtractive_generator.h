#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <span>

namespace game {

/// Knuth's subtractive generator, in the exact form that every peer must reproduce.
class SubtractiveGenerator {
public:
    explicit SubtractiveGenerator(int seed) {
        int previous = kSeedBase - (seed == std::numeric_limits<int>::min() ? kModulus : std::abs(seed));
        int value = 1;
        cells_[kCells] = previous;
        // The cells are filled 21 apart, round the cells.
        for (int i = 1, index = 0; i < kCells; ++i) {
            index += kLag;
            if (index >= kCells) index -= kCells;
            int& cell = cells_[index];
            cell = value;
            value = Wrap(previous - value);
            previous = cell;
        }
        // Each cell takes away the one 31 places on, counted round the cells. Round the end that is a cell
        // renewed 24 steps earlier in the pass, so the pass goes in runs of at most 24 cells that read none
        // of their own.
        constexpr int kAhead = 31;
        constexpr int kBack = kCells - kAhead;
        for (int pass = 0; pass < 4; ++pass) {
            for (int i = 1; i <= kBack; ++i) cells_[i] = Wrap(cells_[i] - cells_[i + kAhead]);
            for (int i = kBack + 1; i <= 2 * kBack; ++i) cells_[i] = Wrap(cells_[i] - cells_[i - kBack]);
            for (int i = 2 * kBack + 1; i <= kCells; ++i) cells_[i] = Wrap(cells_[i] - cells_[i - kBack]);
        }
    }

    /// A value in [0, 1).
    double Next() {
        if (++next_ > kCells) next_ = 1;
        if (++far_ > kCells) far_ = 1;
        cells_[next_] = Step(cells_[next_], cells_[far_]);
        return Scale(cells_[next_]);
    }

    /// The next values, as many as `out` holds: the same as calling Next for each.
    void Fill(std::span<double> out) {
        std::size_t done = 0;
        while (done < out.size()) {
            if (next_ % kCells != 0) {
                out[done++] = Next();
                continue;
            }
            // The cells of a round, or of its start, at once: each takes away the cell 21 places on, the
            // first 34 from cells not yet renewed in the round, the rest from cells renewed at its start.
            constexpr int kFirst = kCells - kLag;
            const int count = static_cast<int>(std::min<std::size_t>(out.size() - done, kCells));
            for (int i = 1; i <= std::min(count, kFirst); ++i) cells_[i] = Step(cells_[i], cells_[i + kLag]);
            for (int i = kFirst + 1; i <= count; ++i) cells_[i] = Step(cells_[i], cells_[i - kFirst]);
            for (int i = 1; i <= count; ++i) out[done++] = Scale(cells_[i]);
            next_ = count;
            far_ = (count + kLag - 1) % kCells + 1;
        }
    }

private:
    static constexpr int kModulus = std::numeric_limits<int>::max();
    static constexpr int kSeedBase = 161803398;
    static constexpr int kCells = 55;

    /// How far ahead of the cell renewed the cell that it takes away lies.
    static constexpr int kLag = 21;

    static int Wrap(int value) { return value < 0 ? value + kModulus : value; }
    static int Step(int cell, int ahead) {
        const int difference = cell - ahead;
        return difference == kModulus ? kModulus - 1 : Wrap(difference);
    }
    // Dividing instead would round some values differently.
    static double Scale(int cell) { return cell * (1.0 / kModulus); }

    std::array<int, kCells + 1> cells_{};  ///< Cell 0 is unused.
    int next_ = 0;
    int far_ = kLag;
};

}  // namespace game
