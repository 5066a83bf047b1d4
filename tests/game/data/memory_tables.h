#pragma once

#include <fmt/format.h>

#include <map>
#include <string>
#include <vector>

#include "game/data/tables/config.h"

namespace test {

/// Design tables written inside a test. Those it does not write are missing.
class MemoryTables {
public:
    /// Runs of cells by first column, each run separated by commas: {{0, "7"}, {21, "0,5,0"}}.
    using SparseRow = std::map<int, std::string>;

    MemoryTables& Add(const std::string& name, int columns, const std::vector<SparseRow>& rows) {
        const std::string header = std::string(columns - 1, '\t') + "\n";
        std::string& file = files_[name] = header + header;
        for (const SparseRow& row : rows) {
            std::vector<std::string> cells(columns);
            for (const auto& [first, run] : row) {
                int x = first;
                for (const char c : run) c == ',' ? void(++x) : cells.at(x).push_back(c);
            }
            file += fmt::format("{}\n", fmt::join(cells, "\t"));
        }
        return *this;
    }

    /// Rows that start in column 0.
    MemoryTables& AddRows(const std::string& name, int columns, const std::vector<std::string>& rows) {
        std::vector<SparseRow> sparse;
        for (const std::string& row : rows) sparse.push_back({{0, row}});
        return Add(name, columns, sparse);
    }

    game::TableSource source() const {
        return [files = files_](const std::string& name) {
            return files.contains(name) ? std::optional(files.at(name)) : std::nullopt;
        };
    }

    void Load(int language = game::Config::kEnglish) const { game::Config::Init(language, source()); }

private:
    std::map<std::string, std::string> files_;
};

}  // namespace test
