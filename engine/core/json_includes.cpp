#include "engine/core/json_includes.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "engine/core/assets.h"

namespace engine {
namespace {

/// Documents are copied and walked recursively, and some come from a server.
constexpr int kDeepestNesting = 200;
constexpr int kLargestRepeatNumber = 10000;
/// What repeats, includes and parameters copy into one document, in values and in bytes. Each of them
/// multiplies what it copies, and they nest, so a few bytes could otherwise ask for billions of copies.
constexpr std::size_t kMostCopiedValues = 100000;
constexpr std::size_t kMostCopiedBytes = 64 << 20;

/// The size of a value: how many values it holds, itself among them, and about as many bytes as it takes
/// written out.
struct Weight {
    std::size_t values = 0;
    std::size_t bytes = 0;
};

Weight WeightOf(const Json& value) {
    if (value.is_string()) return {1, value.get_ref<const std::string&>().size() + 2};
    if (!value.is_structured()) return {1, 8};
    Weight weight{1, 2};
    for (const auto& [key, element] : value.items()) {
        const Weight inner = WeightOf(element);
        weight.values += inner.values;
        weight.bytes += inner.bytes + (value.is_object() ? key.size() + 4 : 1);
    }
    return weight;
}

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

/// Parameters, each with its weight and its argument spelled out, so that each substitution counts what it
/// copies. They keep their order, in which marks inside longer texts are replaced.
struct Arguments {
    struct Argument {
        std::string name;
        Weight weight;
        std::string spelled;
    };

    explicit Arguments(const Json& params) : params(params) {
        for (const auto& [name, argument] : params.items()) {
            all.push_back({name, WeightOf(argument),
                           argument.is_string() ? argument.get<std::string>() : argument.dump()});
        }
    }

    const Argument* Find(std::string_view name) const {
        const auto found = std::ranges::find(all, name, &Argument::name);
        return found == all.end() ? nullptr : &*found;
    }

    const Json& params;
    std::vector<Argument> all;
};

/// Adds what a copy puts into the document, and fails once it is more than one document may hold.
class CopyBudget {
public:
    explicit CopyBudget(std::function<void(std::string_view)> fail) : fail_(std::move(fail)) {}

    void Add(const Weight& weight, std::size_t times = 1) {
        values_ += weight.values * times;
        bytes_ += weight.bytes * times;
        if (values_ > kMostCopiedValues || bytes_ > kMostCopiedBytes) {
            fail_(
                fmt::format("its repeats, includes and parameters copy more than {} values or {} MiB into it",
                            kMostCopiedValues, kMostCopiedBytes >> 20));
        }
    }

private:
    std::function<void(std::string_view)> fail_;
    std::size_t values_ = 0;
    std::size_t bytes_ = 0;
};

/// Counts what it copies in `budget`, where one is given.
void SubstituteInText(Json& value, const Arguments& arguments, CopyBudget* budget) {
    std::string text = value.get<std::string>();
    if (text.starts_with('$')) {
        if (const Arguments::Argument* argument = arguments.Find(std::string_view(text).substr(1))) {
            if (budget) budget->Add(argument->weight);
            value = arguments.params[argument->name];
            return;
        }
    }
    for (const Arguments::Argument& argument : arguments.all) {
        const std::string mark = "${" + argument.name + "}";
        for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
            if (budget) budget->Add({0, argument.spelled.size()});
            text.replace(at, mark.size(), argument.spelled);
            at += argument.spelled.size();
        }
    }
    value = std::move(text);
}

/// "$name" becomes the argument itself, whatever its type; "${name}" is spelled out inside a longer text.
void Substitute(Json& value, const Arguments& arguments, CopyBudget* budget) {
    if (value.is_structured()) {
        for (Json& element : value) Substitute(element, arguments, budget);
    } else if (value.is_string() && value.get_ref<const std::string&>().find('$') != std::string::npos) {
        SubstituteInText(value, arguments, budget);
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
        const auto& [parsed, weight] = Parsed(path);
        budget_.Add(weight);
        Json content = parsed;
        try {
            if (Json params = Take(content, "params"); !params.is_null()) {
                for (const auto& [name, argument] : arguments.items()) {
                    if (!params.contains(name)) continue;
                    params[name] = argument;
                    accepted.insert(name);
                }
                Substitute(content, Arguments(params), &budget_);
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
    /// The file as it stands, with its weight.
    const std::pair<Json, Weight>& Parsed(const std::string& path) {
        if (const auto known = parsed_.find(path); known != parsed_.end()) return known->second;
        const std::optional<std::string> text = Assets::Read(path, ".json");
        if (!text) Fail("no such file");
        Json parsed = ParseJson(*text, path + ".json");
        const Weight weight = WeightOf(parsed);
        return parsed_[path] = {std::move(parsed), weight};
    }

    void Expand(Json& value) {
        if (value.is_array()) ExpandArray(value);
        if (value.is_object()) ExpandObject(value);
    }

    std::vector<Json> Repeat(const Json& element, const Json& rule) {
        const int first = ReadRepeatNumber(rule.value("from", Json(1)));
        const Json step = rule.value("step", Json::array());
        const int count = std::max(ReadRepeatNumber(rule.at("count")), 0);
        budget_.Add(WeightOf(element), static_cast<std::size_t>(count));
        std::vector<Json> copies(count, element);
        for (int i = 0; Json & copy : copies) {
            // Only a number goes in, where its mark stood: nothing worth counting beside the copy itself.
            const Json index = {{"i", first + i}};
            Substitute(copy, Arguments(index), nullptr);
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
    std::map<std::string, std::pair<Json, Weight>> parsed_;
    CopyBudget budget_{[this](std::string_view problem) { Fail(problem); }};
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
