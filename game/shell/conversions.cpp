#include "game/shell/conversions.h"

#include <malloc.h>

#include <cmath>
#include <limits>

#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/core/parse_number.h"
#include "engine/core/random.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/io/device.h"
#include "engine/io/digest.h"
#include "engine/io/files.h"

namespace game {
namespace {

template <class Integer>
Integer RoundToEven(double value) {
    const double rounded = std::nearbyint(value);
    const double lowest = static_cast<double>(std::numeric_limits<Integer>::min());
    if (!(rounded >= lowest && rounded < -lowest))
        throw std::out_of_range(fmt::format("{} does not fit", value));
    return static_cast<Integer>(rounded);
}

/// Whole numbers bypass floating point, which would lose the last digits of a long one.
template <class Integer>
Integer ReadRounded(std::string_view text) {
    const bool whole = text.find_first_of(".eE") == std::string_view::npos;
    return whole ? engine::ParseNumber<Integer>(text)
                 : RoundToEven<Integer>(engine::ParseNumber<double>(text));
}

}  // namespace

int32_t Util::Int(double value) { return RoundToEven<int32_t>(value); }
int32_t Util::Int(std::string_view text) { return ReadRounded<int32_t>(text); }
int64_t Util::Long(double value) { return RoundToEven<int64_t>(value); }
int64_t Util::Long(std::string_view text) { return ReadRounded<int64_t>(text); }

float Util::Float(double value) {
    const double single = static_cast<float>(value);
    return static_cast<float>(std::nearbyint(single * 100) / 100);
}

float Util::Float(std::string_view text) { return Float(engine::ParseNumber<double>(text)); }

int Util::Random(int min, int max) { return engine::Random::Range(min, max); }
float Util::Random(float min, float max) { return engine::Random::Range(min, max); }

std::string Util::Uid(std::string_view text) { return std::string(text.substr(text.rfind('_') + 1)); }

int64_t Util::GetTime() { return engine::Time::UnixMs(); }

Ref<Object> Util::Peer(const Object& object, std::string_view path) {
    return object.parent() ? object.parent()->Find(path) : nullptr;
}

void Util::ClearChild(Ref<Object> object) {
    while (object && object->IsAlive() && object->child_count() > 0) {
        object->child(object->child_count() - 1).Destroy();
    }
}

Ref<Component> Util::AddComponent(Object& object, std::string_view class_name) {
    return engine::Templates::AddComponent(object, class_name);
}

Ref<const Object> Util::LoadPrefab(std::string_view path) { return engine::Templates::Find(path); }

std::string Util::md5(std::string_view text) { return engine::io::Md5Hex(text); }

std::string Util::md5file(const std::string& path) {
    try {
        return md5(engine::io::ReadFile(path));
    } catch (const std::exception& error) {
        throw std::runtime_error(std::string("md5file() fail, error:") + error.what());
    }
}

void Util::ClearMemory() { malloc_trim(0); }

void Util::Log(std::string_view text) { engine::Log::Write(engine::LogLevel::kInfo, text); }
void Util::LogWarning(std::string_view text) { engine::Log::Write(engine::LogLevel::kWarning, text); }
void Util::LogError(std::string_view text) { engine::Log::Write(engine::LogLevel::kError, text); }

std::string Util::AppContentPath() { return engine::Assets::roots().front() + "/StreamingAssets/"; }

std::string Util::DataPath() { return engine::io::Device::Current().data_dir() + "glimmock/"; }

}  // namespace game
