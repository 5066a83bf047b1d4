#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <cstring>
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
        constexpr auto kOrder = [] {
            std::array<int, kCells> order{};
            for (int i = 1; i < kCells; ++i) order[i] = (order[i - 1] + kLag) % kCells;
            return order;
        }();
        for (int i = 1; i < kCells; ++i) {
            cells_[kOrder[i]] = value;
            const int next = Wrap(previous - value);
            previous = value;
            value = next;
        }
        // Each cell takes away the one 31 places on, counted round the cells. Round the end that is a cell
        // renewed 24 steps earlier in the pass, so the pass goes in runs of at most 24 cells that read none
        // of their own.
        constexpr int kAhead = 31;
        constexpr int kBack = kCells - kAhead;
        for (int pass = 0; pass < 4; ++pass) {
            Run(1, kBack, kAhead, kTakeAway);
            Run(kBack + 1, 2 * kBack, -kBack, kTakeAway);
            Run(2 * kBack + 1, kCells, -kBack, kTakeAway);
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
            Run(1, std::min(count, kFirst), kLag, kStep);
            Run(kFirst + 1, count, -kFirst, kStep);
            ScaleRun(count, out.subspan(done));
            done += count;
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
    static constexpr double kScale = 1.0 / kModulus;
    static double Scale(int cell) { return cell * kScale; }

    // Four cells at a time: lane by lane the same arithmetic.
    using Cells = int __attribute__((vector_size(16)));
    using Values = double __attribute__((vector_size(32)));
    static constexpr int kWidth = sizeof(Cells) / sizeof(int);

    // A comparison gives -1 in each lane where it holds.
    static Cells Wrap(Cells value) { return value + ((value < 0) & kModulus); }
    static Cells Step(Cells cell, Cells ahead) {
        const Cells difference = cell - ahead;
        return Wrap(difference) + (difference == kModulus);
    }
    static constexpr auto kTakeAway = [](auto cell, auto ahead) { return Wrap(cell - ahead); };
    static constexpr auto kStep = [](auto cell, auto ahead) { return Step(cell, ahead); };

    /// Renews the cells from `first` to `last` in turn, each by `renew` with the cell `offset` places on,
    /// which must not be one of those.
    template <typename Renew>
    void Run(int first, int last, int offset, Renew renew) {
        int i = first;
        for (; i + kWidth - 1 <= last; i += kWidth) {
            Cells cell;
            Cells ahead;
            std::memcpy(&cell, &cells_[i], sizeof cell);
            std::memcpy(&ahead, &cells_[i + offset], sizeof ahead);
            cell = renew(cell, ahead);
            std::memcpy(&cells_[i], &cell, sizeof cell);
        }
        for (; i <= last; ++i) cells_[i] = renew(cells_[i], cells_[i + offset]);
    }

    /// The values of the first `count` cells.
    void ScaleRun(int count, std::span<double> out) const {
        int i = 0;
        for (; i + kWidth <= count; i += kWidth) {
            Cells cells;
            std::memcpy(&cells, &cells_[i + 1], sizeof cells);
            const Values values = __builtin_convertvector(cells, Values) * kScale;
            std::memcpy(&out[i], &values, sizeof values);
        }
        for (; i < count; ++i) out[i] = Scale(cells_[i + 1]);
    }

    std::array<int, kCells + 1> cells_{};  ///< Cell 0 is unused.
    int next_ = 0;
    int far_ = kLag;
};

}  // namespace game
