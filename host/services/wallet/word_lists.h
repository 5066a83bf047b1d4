#pragma once

#include <string_view>
#include <vector>

namespace Tavrin::Wallet {

/// One of the standard lists of 2048 mnemonic words, as the system ships it: one word a line.
struct WordListText {
    std::string_view language;
    std::string_view words;
};

const std::vector<WordListText>& WordListTexts();

}  // namespace Tavrin::Wallet
