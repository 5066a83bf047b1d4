#pragma once

#include "game/data/self.h"
#include "tests/engine/io/serving.h"

namespace test {

/// Serves one notice, and lists it in the player store as the current one.
class NoticeBoard {
public:
    static constexpr int kId = 7;

    explicit NoticeBoard(const std::string& text) {
        server_.Get("/notice",
                    [text](const auto&, auto& response) { response.set_content(text, "text/plain"); });
        game::self::gonggao = {{{"id", "1"}},
                               {{"id", std::to_string(kId)}, {"url", serving_.Url("/notice")}}};
    }

private:
    httplib::Server server_;
    Serving serving_{server_};
};

}  // namespace test
