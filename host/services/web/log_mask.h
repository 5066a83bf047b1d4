#pragma once

#include <string>
#include <string_view>

namespace Tavrin::Web {

/// What a log line may show of a request or an answer: the values of passwords, tokens, signatures, secrets
/// and upload links are starred out in JSON, forms and queries alike.
std::string MaskSecrets(std::string_view text);

/// A URL fit for the log. A PUT's query is a pre-signed permission, so it is starred out whole.
std::string MaskUrl(std::string_view url, bool pre_signed);

}  // namespace Tavrin::Web
