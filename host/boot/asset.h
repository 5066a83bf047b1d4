#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/image.h"
#include "engine/scene/audio_clip.h"
#include "engine/ui/atlas.h"

namespace Tavrin::Resource {

/// What bundles hold and the resource manager hands out, named by its file name without extension. Each has
/// an instance id of its own, by which hand-outs are counted.
class Asset {
public:
    explicit Asset(std::string name);
    Asset(const Asset& other);
    Asset& operator=(const Asset&) = delete;
    virtual ~Asset() = default;

    /// By the file's extension: ".json" gives a JSON template, ".wav" a sound, anything else a text asset.
    static std::shared_ptr<Asset> FromBytes(const std::string& path, std::string bytes);

    const std::string& name() const { return name_; }
    int instance_id() const { return instance_id_; }
    /// Templates are cloned for each hand-out, so that each user may change its own; the rest is shared.
    virtual bool IsTemplate() const { return false; }
    /// A copy with an instance id of its own.
    virtual std::shared_ptr<Asset> Clone() const;

private:
    std::string name_;
    int instance_id_;
};

/// Bytes as they were packaged.
class TextAsset : public Asset {
public:
    TextAsset(std::string name, std::string bytes) : Asset(std::move(name)), bytes_(std::move(bytes)) {}

    static std::shared_ptr<TextAsset> FromBytes(const std::string& path, std::string bytes);

    const std::string& text() const { return bytes_; }
    const std::string& bytes() const { return bytes_; }
    std::shared_ptr<Asset> Clone() const override { return std::make_shared<TextAsset>(*this); }

private:
    std::string bytes_;
};

/// A JSON document: skeletons, parts and other descriptions that their users fill in.
class JsonAsset : public Asset {
public:
    JsonAsset(std::string name, nlohmann::json json) : Asset(std::move(name)), json_(std::move(json)) {}

    /// None for bytes that are not JSON.
    static std::shared_ptr<JsonAsset> FromBytes(const std::string& path, std::string bytes);

    const nlohmann::json& json() const { return json_; }
    nlohmann::json& json() { return json_; }
    bool IsTemplate() const override { return true; }
    std::shared_ptr<Asset> Clone() const override { return std::make_shared<JsonAsset>(*this); }

private:
    nlohmann::json json_;
};

/// A sound, shared by every hand-out.
class AudioClipAsset : public Asset {
public:
    AudioClipAsset(std::string name, std::shared_ptr<const engine::AudioClip> clip)
        : Asset(std::move(name)), clip_(std::move(clip)) {}

    /// Throws an engine::ContentError for bytes that are no WAV file.
    static std::shared_ptr<AudioClipAsset> FromBytes(const std::string& path, std::string bytes);

    const std::shared_ptr<const engine::AudioClip>& clip() const { return clip_; }
    std::shared_ptr<Asset> Clone() const override { return std::make_shared<AudioClipAsset>(*this); }

private:
    std::shared_ptr<const engine::AudioClip> clip_;
};

/// A decoded PNG or JPEG picture, shared by every hand-out.
class TextureAsset : public Asset {
public:
    TextureAsset(std::string name, std::shared_ptr<const engine::Image> image)
        : Asset(std::move(name)), image_(std::move(image)) {}

    /// None, with the reason logged, for bytes that are no picture it can read.
    static std::shared_ptr<TextureAsset> FromBytes(const std::string& path, std::string bytes);

    const std::shared_ptr<const engine::Image>& image() const { return image_; }
    std::shared_ptr<Asset> Clone() const override { return std::make_shared<TextureAsset>(*this); }

private:
    std::shared_ptr<const engine::Image> image_;
};

/// An SVG picture for sprite widgets, shared by every hand-out.
class SpriteAsset : public Asset {
public:
    SpriteAsset(std::string name, std::shared_ptr<const engine::ui::SpriteArt> art)
        : Asset(std::move(name)), art_(std::move(art)) {}

    /// None, with the reason logged, for bytes that are no SVG picture.
    static std::shared_ptr<SpriteAsset> FromBytes(const std::string& path, std::string bytes);

    const std::shared_ptr<const engine::ui::SpriteArt>& art() const { return art_; }
    std::shared_ptr<Asset> Clone() const override { return std::make_shared<SpriteAsset>(*this); }

private:
    std::shared_ptr<const engine::ui::SpriteArt> art_;
};

}  // namespace Tavrin::Resource
