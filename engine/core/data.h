#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/color.h"
#include "engine/core/math.h"

namespace engine {

/// Something that content names and that must exist: a "sprite", "sound", "text" key or "template".
struct AssetReference {
    std::string kind;
    std::string name;
    std::string where;
};

/// A place in a JSON document. It may be absent (null counts as absent); reading it as the wrong type
/// throws a ContentError that names the file and the path. Copies share the document and keep it alive.
class Data {
public:
    Data() = default;

    /// Reads the asset `path`.json and expands its includes (docs/templates.md).
    static Data Load(std::string_view path);
    /// Plain JSON; `name` stands for it in errors.
    static Data Parse(std::string_view text, std::string name);

    explicit operator bool() const { return node_ != nullptr; }
    bool IsBool() const;
    bool IsNumber() const;
    bool IsString() const;
    bool IsArray() const;
    bool IsObject() const;

    Data operator[](std::string_view key) const;
    Data At(std::size_t index) const;
    /// Of an array; 0 when absent.
    std::size_t size() const;
    /// The elements of an array; none when absent.
    std::vector<Data> Items() const;
    /// The members of an object in file order; none when absent.
    std::vector<std::pair<std::string, Data>> Members() const;

    /// T is bool, int, float, double, std::string, Vec2, Vec3, Vec4, Color or a std::vector of them.
    /// One number fills a whole vector, and two make a Vec3 with z = 0.
    /// A colour is "#RRGGBB", "#RRGGBBAA", [r, g, b, a?] or a name from palette.json, with "/alpha" if
    /// wanted.
    template <class T>
    T As() const {
        T value{};
        Convert(value);
        return value;
    }

    template <class T>
    T Or(T fallback) const {
        return *this ? As<T>() : fallback;
    }

    /// Overwrites `value` if the member is there.
    template <class T>
    void Read(std::string_view key, T& value) const {
        if (const Data member = (*this)[key]) member.Convert(value);
    }

    /// The same for one of a few named choices: `Read("pivot", pivot_, {{"left", Pivot::kLeft}, ...})`.
    template <class T>
    void Read(std::string_view key, T& value,
              std::initializer_list<std::pair<std::string_view, T>> choices) const {
        const Data member = (*this)[key];
        if (!member) return;
        const std::string name = member.As<std::string>();
        for (const auto& choice : choices) {
            if (choice.first != name) continue;
            value = choice.second;
            return;
        }
        member.Fail("unknown choice \"" + name + "\"");
    }

    [[noreturn]] void Fail(std::string_view problem) const;

    /// Notes that the document needs this asset, for the content check.
    void Refer(std::string kind, std::string name) const;
    const std::vector<AssetReference>& references() const;

    /// Fails on the first member, at or below here, that nobody has looked at: usually a misspelling.
    void RejectUnread() const;

    /// Compact JSON of this place, which makes a good cache key. Counts as reading all of it.
    std::string Dump() const;

private:
    struct Document;

    Data(std::shared_ptr<Document> document, const void* node, std::string path);
    void Expect(bool right_type, std::string_view type) const;
    void ConvertNumbers(float* values, std::size_t least, std::size_t most) const;

    void Convert(bool& value) const;
    void Convert(int& value) const;
    void Convert(float& value) const;
    void Convert(double& value) const;
    void Convert(std::string& value) const;
    void Convert(Vec2& value) const;
    void Convert(Vec3& value) const;
    void Convert(Vec4& value) const;
    void Convert(Color& value) const;
    template <class T>
    void Convert(std::vector<T>& values) const {
        values.clear();
        for (const Data& item : Items()) values.push_back(item.As<T>());
    }

    std::shared_ptr<Document> document_;
    const void* node_ = nullptr;  // Opaque, to keep the JSON library out of this header.
    std::string path_;
};

}  // namespace engine
