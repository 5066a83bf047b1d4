#include "engine/core/json_includes.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "engine/core/assets.h"

namespace engine {
namespace {

/// Documents are copied and walked recursively, and some come from a server.
constexpr int kDeepestNesting = 200;
constexpr int kLargestRepeatNumber = 10000;
/// Repeats nest, so a few bytes could otherwise ask for billions of copies.
constexpr long kMostRepeatedCopies = 100000;
constexpr std::size_t kMostRepeatedBytes = 64 << 20;

/// Where the text or comment that starts at `at` ends; `at` itself if none starts there.
std::size_t SkipTextOrComment(std::string_view json, std::size_t at) {
    if (json.substr(at, 2) == "//") return json.find_first_of("\r\n", at);
    if (json.substr(at, 2) == "/*") {
        const std::size_t close = json.find("*/", at + 2);
        return close == json.npos ? close : close + 1;
    }
    if (json[at] != '"') return at;
    for (++at; at < json.size() && json[at] != '"'; ++at) at += json[at] == '\\';
    return at;
}

bool IsNestedTooDeeply(std::string_view json) {
    int depth = 0;
    for (std::size_t at = 0; at < json.size() && depth <= kDeepestNesting; ++at) {
        depth += (json[at] == '[' || json[at] == '{') - (json[at] == ']' || json[at] == '}');
        if (json[at] == '"' || json[at] == '/') at = std::min(SkipTextOrComment(json, at), json.size());
    }
    return depth > kDeepestNesting;
}

/// Removes a member and returns it, or null.
Json Take(Json& object, const char* key) {
    if (!object.is_object() || !object.contains(key)) return nullptr;
    Json value = std::move(object[key]);
    object.erase(key);
    return value;
}

void SubstituteInText(Json& value, const Json& params) {
    std::string text = value.get<std::string>();
    if (text.starts_with('$') && params.contains(text.substr(1))) {
        value = params[text.substr(1)];
        return;
    }
    for (const auto& [name, argument] : params.items()) {
        const std::string mark = "${" + name + "}";
        for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
            const std::string spelled = argument.is_string() ? argument.get<std::string>() : argument.dump();
            text.replace(at, mark.size(), spelled);
            at += spelled.size();
        }
    }
    value = std::move(text);
}

/// "$name" becomes the argument itself, whatever its type; "${name}" is spelled out inside a longer text.
void Substitute(Json& value, const Json& params) {
    if (value.is_structured()) {
        for (Json& element : value) Substitute(element, params);
    } else if (value.is_string() && value.get_ref<const std::string&>().find('$') != std::string::npos) {
        SubstituteInText(value, params);
    }
}

/// The descendant at a path of names, looking at only the first `limit` of `children`.
Json* FindNamed(Json& children, std::size_t limit, std::string_view path) {
    if (path.empty()) return nullptr;
    const std::size_t slash = path.find('/');
    for (std::size_t i = 0; i < limit; ++i) {
        Json& child = children[i];
        if (child.value("name", "") != path.substr(0, slash)) continue;
        if (slash == std::string_view::npos) return &child;
        if (!child.contains("children")) return nullptr;
        return FindNamed(child["children"], child["children"].size(), path.substr(slash + 1));
    }
    return nullptr;
}

void Merge(Json& base, Json changes);

/// A child named like an inherited one changes that one; any other is appended.
void MergeChildren(Json& children, Json changes) {
    const std::size_t inherited = children.size();
    for (Json& change : changes) {
        if (Json* same = FindNamed(children, inherited, change.value("name", ""))) {
            change.erase("name");
            Merge(*same, std::move(change));
        } else {
            children.push_back(std::move(change));
        }
    }
}

void Merge(Json& base, Json changes) {
    if (!base.is_object() || !changes.is_object()) {
        base = std::move(changes);
        return;
    }
    for (auto& [key, change] : changes.items()) {
        if (key == "children" && base.contains(key) && base[key].is_array() && change.is_array()) {
            MergeChildren(base[key], std::move(change));
        } else {
            Merge(base[key], std::move(change));
        }
    }
}

int ReadRepeatNumber(const Json& number) {
    if (std::abs(number.get<double>()) <= kLargestRepeatNumber) return number.get<int>();
    throw std::out_of_range(fmt::format("{} is too large for a repeat", number.dump()));
}

class Expander {
public:
    /// Notes in `accepted` which of the arguments the file declares.
    Json Include(const std::string& path, const Json& arguments, std::set<std::string>& accepted) {
        if (std::ranges::find(open_files_, path) != open_files_.end()) Fail(path + " includes itself");
        open_files_.push_back(path);
        Json content = Parsed(path);
        try {
            if (Json params = Take(content, "params"); !params.is_null()) {
                for (const auto& [name, argument] : arguments.items()) {
                    if (!params.contains(name)) continue;
                    params[name] = argument;
                    accepted.insert(name);
                }
                Substitute(content, params);
            }
            Expand(content);
        } catch (const Json::exception& error) {
            Fail(error.what());
        } catch (const std::out_of_range& error) {
            Fail(error.what());
        }
        open_files_.pop_back();
        return content;
    }

private:
    const Json& Parsed(const std::string& path) {
        if (const auto known = parsed_.find(path); known != parsed_.end()) return known->second;
        const std::optional<std::string> text = Assets::Read(path, ".json");
        if (!text) Fail("no such file");
        return parsed_[path] = ParseJson(*text, path + ".json");
    }

    void Expand(Json& value) {
        if (value.is_array()) ExpandArray(value);
        if (value.is_object()) ExpandObject(value);
    }

    std::vector<Json> Repeat(const Json& element, const Json& rule) {
        const int first = ReadRepeatNumber(rule.value("from", Json(1)));
        const Json step = rule.value("step", Json::array());
        const int count = std::max(ReadRepeatNumber(rule.at("count")), 0);
        repeated_copies_ += count;
        repeated_bytes_ += count * element.dump().size();
        if (repeated_copies_ > kMostRepeatedCopies || repeated_bytes_ > kMostRepeatedBytes) {
            Fail(fmt::format("its repeats make more than {} copies or {} MiB", kMostRepeatedCopies,
                             kMostRepeatedBytes >> 20));
        }
        std::vector<Json> copies(count, element);
        for (int i = 0; Json & copy : copies) {
            Substitute(copy, {{"i", first + i}});
            for (std::size_t axis = 0; axis < step.size(); ++axis) {
                Json& coordinate = copy["position"][axis];
                coordinate =
                    (coordinate.is_null() ? 0.0 : coordinate.get<double>()) + i * step[axis].get<double>();
            }
            ++i;
        }
        return copies;
    }

    void ExpandArray(Json& array) {
        if (std::ranges::none_of(array, &Json::is_structured)) return;
        Json expanded = Json::array();
        for (Json& element : array) {
            if (const Json rule = Take(element, "repeat"); !rule.is_null()) {
                for (Json& copy : Repeat(element, rule)) Append(expanded, std::move(copy));
            } else {
                Append(expanded, std::move(element));
            }
        }
        array = std::move(expanded);
    }

    /// An element that includes a file holding an array stands for all of that array's elements.
    void Append(Json& array, Json element) {
        const bool was_object = element.is_object();
        Expand(element);
        if (was_object && element.is_array()) {
            array.insert(array.end(), element.begin(), element.end());
        } else {
            array.push_back(std::move(element));
        }
    }

    void ExpandObject(Json& object) {
        Json files = Take(object, "use");
        const Json arguments = Take(object, "with");
        for (Json& member : object) Expand(member);
        if (files.is_null()) return;
        if (!files.is_array()) files = Json::array({files});

        Json base;
        std::set<std::string> accepted;
        for (const Json& file : files) Merge(base, Include(file.get<std::string>(), arguments, accepted));
        for (const auto& [name, argument] : arguments.items()) {
            if (!accepted.contains(name)) Fail(fmt::format("{} has no parameter \"{}\"", files.dump(), name));
        }
        if (!object.empty()) Merge(base, std::move(object));
        object = std::move(base);
    }

    [[noreturn]] void Fail(std::string_view problem) const {
        std::string chain;
        for (const std::string& file : open_files_) chain += file + ".json: ";
        throw ContentError(chain.append(problem));
    }

    std::vector<std::string> open_files_;
    std::map<std::string, Json> parsed_;
    long repeated_copies_ = 0;
    std::size_t repeated_bytes_ = 0;
};

}  // namespace

Json ParseJson(std::string_view text, std::string_view name) {
    if (IsNestedTooDeeply(text)) throw ContentError(fmt::format("{}: is nested too deeply", name));
    try {
        return Json::parse(text, nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
    } catch (const Json::exception& error) {
        throw ContentError(fmt::format("{}: {}", name, error.what()));
    }
}

Json LoadExpandedJson(const std::string& path) {
    std::set<std::string> accepted;
    return Expander().Include(path, Json::object(), accepted);
}

}  // namespace engine
