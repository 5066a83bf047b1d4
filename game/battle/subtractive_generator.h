#pragma once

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
        cells_[next_] = Step(cells_[next_], cells_[far_]);
        return Scale(cells_[next_]);
    }

    /// The next values, as many as `out` holds: the same as calling Next for each.
    void Fill(std::span<double> out) {
        std::size_t done = 0;
        while (done < out.size()) {
            if (next_ % kCells != 0 || out.size() - done < kCells) {
                out[done++] = Next();
                continue;
            }
            // A round of all the cells at once: each takes away the cell 21 places on, the first 34 from
            // cells not yet renewed in the round, the rest from cells renewed at its start.
            constexpr int kFirst = kCells - kLag;
            for (int i = 1; i <= kFirst; ++i) cells_[i] = Step(cells_[i], cells_[i + kLag]);
            for (int i = kFirst + 1; i <= kCells; ++i) cells_[i] = Step(cells_[i], cells_[i - kFirst]);
            for (int i = 1; i <= kCells; ++i) out[done++] = Scale(cells_[i]);
            next_ = kCells;
            far_ = kLag;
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
