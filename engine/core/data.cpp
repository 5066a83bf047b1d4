/*
 * Gives checked, typed access to a JSON tree. A Data is a handle: a shared Document that keeps the
 * tree alive, a pointer to one node, and the path that errors print. Lookups return further
 * handles, and the Convert overloads yield a value or throw ContentError. Lookups by key are also
 * recorded in the Document that all its handles share; RejectUnread compares the tree with that
 * record, so it must run after the reading is done.
 */
#include "engine/core/data.h"

#include <fmt/core.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <unordered_set>
#include <utility>

#include "engine/core/json_includes.h"

namespace engine {

struct Data::Document {
    std::string name;
    Json root;
    // Holds addresses of nodes inside root, so root must stay unchanged once reading has begun.
    std::unordered_set<const void*> read_members;
    std::unordered_set<const void*> read_whole;
    std::vector<AssetReference> references;
};

namespace {

const Json& JsonAt(const void* node) {
    // Stands in for every missing node: a null, which fails each type test and has size 0.
    static const Json kAbsent;
    return node ? *static_cast<const Json*>(node) : kAbsent;
}

/// Far inside what a float holds, so that sums and products of content's numbers stay finite.
float ToFloat(const Data& place, double number) {
    constexpr double kLargest = 1e5;
    if (std::abs(number) > kLargest) place.Fail(fmt::format("{} is too large", number));
    return static_cast<float>(number);
}

std::optional<Color> NamedColor(std::string_view name) {
    if (name.starts_with('#')) return Color::FromHex(name.substr(1));
    // Loaded at the first colour given by name; without a palette file, no name is known.
    static const auto palette = [] {
        std::map<std::string, std::optional<Color>, std::less<>> colors;
        for (const auto& [key, hex] :
             Data::Parse(Assets::Read("palette", ".json").value_or("{}"), "palette.json").Members()) {
            // Drops the first character and reads the rest as digits. An entry that does not parse
            // is kept as nullopt, so its name counts as unknown.
            colors[key] = Color::FromHex(hex.As<std::string>().erase(0, 1));
        }
        return colors;
    }();
    const auto found = palette.find(name);
    return found == palette.end() ? std::nullopt : found->second;
}

// Takes a colour with an optional alpha after a slash: "#336699/0.5" is that blue at half opacity.
// The number replaces any alpha that eight digits gave.
std::optional<Color> ParseColor(std::string_view text) {
    const std::size_t slash = text.find('/');
    std::optional<Color> color = NamedColor(text.substr(0, slash));
    if (!color || slash == std::string_view::npos) return color;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data() + slash + 1, end, color->a);
    // Both tests are needed: after "#336699/" nothing is left to read, so stop equals end and only
    // the error tells.
    return stop == end && error == std::errc() ? color : std::nullopt;
}

}  // namespace

// An explicit null is stored as no node, so it behaves just like a missing member.
Data::Data(std::shared_ptr<Document> document, const void* node, std::string path)
    : document_(std::move(document)),
      node_(JsonAt(node).is_null() ? nullptr : node),
      path_(std::move(path)) {}

Data Data::Load(std::string_view path) {
    const auto document = std::make_shared<Document>(
        Document{fmt::format("{}.json", path), LoadExpandedJson(std::string(path))});
    return {document, &document->root, ""};
}

Data Data::Parse(std::string_view text, std::string name) {
    // Parsed in a statement of its own, because the next one moves the name away.
    Json root = ParseJson(text, name);
    const auto document = std::make_shared<Document>(Document{std::move(name), std::move(root)});
    return {document, &document->root, ""};
}

bool Data::IsBool() const { return JsonAt(node_).is_boolean(); }
bool Data::IsNumber() const { return JsonAt(node_).is_number(); }
bool Data::IsString() const { return JsonAt(node_).is_string(); }
bool Data::IsArray() const { return JsonAt(node_).is_array(); }
bool Data::IsObject() const { return JsonAt(node_).is_object(); }

// A key looked up on nothing gives nothing, so a chain of lookups needs no checks between its
// steps, and the path still grows to name the place. A node of another type throws.
Data Data::operator[](std::string_view key) const {
    const Json* member = nullptr;
    if (*this) {
        Expect(IsObject(), "an object");
        const Json& object = JsonAt(node_);
        if (const auto found = object.find(key); found != object.end()) {
            member = &*found;
            document_->read_members.insert(member);
        }
    }
    return {document_, member, fmt::format("{}/{}", path_, key)};
}

// An index past the end gives an absent handle. The path reads like "/units[archer]" for an
// element with a name, else "/units[3]".
Data Data::At(std::size_t index) const {
    const Json* element = index < size() ? &JsonAt(node_)[index] : nullptr;
    // A name says more in an error than a number does.
    const bool named = element && element->contains("name") && (*element)["name"].is_string();
    return {
        document_, element,
        fmt::format("{}[{}]", path_, named ? (*element)["name"].get<std::string>() : std::to_string(index))};
}

std::size_t Data::size() const {
    if (*this) Expect(IsArray(), "an array");
    return JsonAt(node_).size();
}

std::vector<Data> Data::Items() const {
    std::vector<Data> items;
    for (std::size_t i = 0, count = size(); i < count; ++i) items.push_back(At(i));
    return items;
}

std::vector<std::pair<std::string, Data>> Data::Members() const {
    if (*this) Expect(IsObject(), "an object");
    std::vector<std::pair<std::string, Data>> members;
    // Going through operator[] marks each member as read, though RejectUnread still looks inside
    // them.
    for (const auto& member : JsonAt(node_).items())
        members.emplace_back(member.key(), (*this)[member.key()]);
    return members;
}

void Data::Fail(std::string_view problem) const {
    throw ContentError(
        fmt::format("{}: {}: {}", document_ ? document_->name : "", path_.empty() ? "/" : path_, problem));
}

void Data::Refer(std::string kind, std::string name) const {
    if (document_)
        document_->references.push_back({std::move(kind), std::move(name), document_->name + ": " + path_});
}

const std::vector<AssetReference>& Data::references() const {
    Expect(document_ != nullptr, "a document");
    return document_->references;
}

// Throws at the first member that no lookup touched. Plain values inside arrays are not tracked,
// only the objects and arrays there.
void Data::RejectUnread() const {
    const Json& json = JsonAt(node_);
    // The type test comes first: a handle without a document has no structured node, so it returns
    // before document_ is used.
    if (!json.is_structured() || document_->read_whole.contains(node_)) return;
    if (json.is_array()) {
        for (std::size_t i = 0; i < json.size(); ++i) {
            if (json[i].is_structured()) At(i).RejectUnread();
        }
        return;
    }
    for (const auto& [key, member] : json.items()) {
        if (member.is_null()) continue;
        if (!document_->read_members.contains(&member)) Fail(fmt::format("unknown field \"{}\"", key));
        if (member.is_structured()) (*this)[key].RejectUnread();
    }
}

// The caller gets the whole text, so everything below this node counts as read.
std::string Data::Dump() const {
    if (*this) document_->read_whole.insert(node_);
    return JsonAt(node_).dump();
}

void Data::Expect(bool right_type, std::string_view type) const {
    if (!right_type)
        Fail(fmt::format("expected {}, found {}", type, *this ? JsonAt(node_).type_name() : "nothing"));
}

// Always writes `most` values, so the target needs room for them. A single number fills them all,
// 2 becoming (2, 2, 2); a shorter array is padded with zeros, so [1, 2] read as a Vec3 is (1, 2,
// 0).
void Data::ConvertNumbers(float* values, std::size_t least, std::size_t most) const {
    if (IsNumber()) {
        std::fill_n(values, most, As<float>());
        return;
    }
    const Json& array = JsonAt(node_);
    const bool fits = IsArray() && array.size() >= least && array.size() <= most;
    if (!fits || !std::ranges::all_of(array, &Json::is_number))
        Fail(fmt::format("expected {} numbers", most));
    for (std::size_t i = 0; i < most; ++i)
        values[i] = i < array.size() ? ToFloat(*this, array[i].get<double>()) : 0;
}

void Data::Convert(bool& value) const {
    Expect(IsBool(), "true or false");
    value = JsonAt(node_).get<bool>();
}

// Read as a double first, so 3.0 is accepted and 3.5 refused. The range is tested before the cast,
// which is undefined for a value that an int cannot hold.
void Data::Convert(int& value) const {
    const double number = As<double>();
    Expect(number == std::trunc(number) && number >= std::numeric_limits<int>::min() &&
               number <= std::numeric_limits<int>::max(),
           "a whole number of 32 bits");
    value = static_cast<int>(number);
}

void Data::Convert(float& value) const { value = ToFloat(*this, As<double>()); }

void Data::Convert(double& value) const {
    Expect(IsNumber(), "a number");
    value = JsonAt(node_).get<double>();
}

void Data::Convert(std::string& value) const {
    Expect(IsString(), "a text");
    value = JsonAt(node_).get<std::string>();
}

void Data::Convert(Vec2& value) const { ConvertNumbers(&value[0], 2, 2); }
void Data::Convert(Vec3& value) const { ConvertNumbers(&value[0], 2, 3); }
void Data::Convert(Vec4& value) const { ConvertNumbers(&value[0], 4, 4); }

void Data::Convert(Color& value) const {
    if (IsArray()) {
        float channels[4];
        ConvertNumbers(channels, 3, 4);
        // ConvertNumbers pads a missing alpha with 0, which would be transparent, so the size
        // decides: [1, 0, 0] is opaque red.
        value = {channels[0], channels[1], channels[2], size() == 4 ? channels[3] : 1};
        return;
    }
    const std::string text = As<std::string>();
    const std::optional<Color> color = ParseColor(text);
    if (!color) Fail(fmt::format("\"{}\" is not a colour", text));
    value = *color;
}

}  // namespace engine
