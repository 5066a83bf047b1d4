#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/desktop/camera_picture.h"

namespace engine::desktop {

/// Parts each body of a picture whose bones partly stand still into two drawings, one of the poses that
/// stood since the last picture in the same setting and one of the rest, so that the still part of the
/// scene can keep what stands: the hall's role breathes while its legs stand. Drawn one after the other,
/// the two colour what the body does.
class StandingPoses {
public:
    /// Parts the picture's bodies, as far as their poses stood since the last picture, and takes note of
    /// their poses for the next.
    void Split(CameraPicture& picture);

private:
    struct Body {
        std::shared_ptr<const Mesh> mesh;
        std::vector<Mat4> poses;
        /// The poses, one bit each, that moved in the last picture in which any did.
        std::uint64_t moving = 0;
    };
    /// A picture's setting, without its drawings, and its bodies that could be parted, in its order.
    struct Seen {
        CameraPicture setting;
        std::vector<Body> bodies;
    };

    /// The last picture, and the last in another setting than that: a camera that steps away for a frame
    /// or a few finds its bodies parted as before once it is back.
    std::optional<Seen> last_, other_;
};

}  // namespace engine::desktop
