#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/shell/params.h"

namespace game {

class BEventListener;

/// A panel in the middle of its opening bounce.
struct panelParam {
    float time = 0;  ///< Seconds since the bounce began.
    Ref<Object> obj;
};

/// Shows and hides the game's screens by name. A panel is built from the template "ui/Prefab/" + name the
/// first time it is shown; the order of panels on screen comes from their templates alone.
class GUIRoot {
public:
    /// The `type` of UIEffect.
    enum Entrance { kFromAbove, kFromRight, kFromBelow, kFromLeft };
    /// The `type` of UIEffectScalePos.
    enum Opening { kGrow, kBounce };

    /// A landscape interface is always this high, and a portrait one this wide.
    static constexpr int kDesignHeight = 1080;
    static constexpr int kDesignWidth = 1920;

    /// The interface's size in its own units, fixed by the first panel ever shown.
    static inline int width = 0;
    static inline int height = 0;

    /// Says which class drives the panel of that name. A panel without one is built as a bare template.
    template <class T>
    static void Register(const std::string& name) {
        factories_[name] = [](Object& object) -> BEventListener& { return object.AddComponent<T>(); };
    }

    /// Forgets every panel and shows the three that are always there.
    static void Init();

    /// Builds the panel, or brings back a hidden one as it was left.
    static void ShowGUI(const std::string& name);
    /// The same, then hands the arguments to its `OnParam`, even when there are none: `{}`.
    static void ShowGUI(const std::string& name, const Params& param);
    /// Destroys the panel, or only deactivates it. An unknown name is ignored.
    static void HideGUI(const std::string& name, bool isDelete);

    static Ref<Object> GetPanel(std::string_view name);
    /// A hidden panel counts.
    static bool HasGUI(std::string_view name) { return static_cast<bool>(GetPanel(name)); }
    /// Whether a panel class was registered under the name.
    static bool IsRegistered(std::string_view name) { return factories_.contains(name); }
    /// The panels that exist, in the order they were built.
    static std::vector<std::string> names();
    static void RemoveAll();

    /// The sum of the local positions from the widget up to the interface root.
    static Vec3 GetUIPos(const Object& transform);

    /// Fades the object in while it slides into its place from the side given by an Entrance.
    static void UIEffect(Object& obj, int type);
    /// Opens the object by growing it out of `from` or with a bounce, or closes it by shrinking it into
    /// `from`. The caller hides a closed object itself.
    static void UIEffectScalePos(Object& obj, bool open, int type = kGrow, const Vec3& from = {});
    /// Brings bouncing panels back to their size.
    static void Refresh();
    static void RemovePanel(const panelParam& param);
    static void ShakePanel(float /*time*/, Object& /*panel*/) {}

private:
    using Factory = BEventListener& (*)(Object&);

    static void Show(const std::string& name, const Params* param);
    static Ref<Object> Build(const std::string& name);
    static void Forget(std::string name);

    static inline std::map<std::string, Factory, std::less<>> factories_;
    static inline std::vector<std::pair<std::string, Ref<Object>>> guis;
    static inline std::vector<panelParam> panel;
    /// The panels' factories are registered once, as the program starts, and stay.
    static const bool kReset;
};

}  // namespace game
