#pragma once

#include <string>

#include "engine/core/data.h"
#include "engine/core/templates.h"
#include "engine/io/files.h"
#include "engine/io/zip_archive.h"
#include "host/avatar/avatar_records.h"
#include "host/avatar/bridge/web_gl_avatar.h"
#include "tests/host/support/host_world.h"
#include "tests/support/temp_folder.h"

namespace test {

/// A package of one model, as the content tools make it: the description, under the package's own name.
inline std::string ModelBundle(const TempFolder& scratch, const std::string& package,
                               const std::string& description) {
    const std::string stem = package.substr(0, package.rfind('.'));
    const std::string source = scratch.Write("bundles/" + stem + ".json", description);
    const std::string archive = scratch.path() + "/bundles/" + package;
    engine::io::ZipWriter writer(archive);
    writer.AddFile("Assets/Avatar/Models/" + stem + ".json", source, 0);
    writer.Finish();
    return engine::io::ReadFile(archive);
}

/// The page's bridge as a developer's scene has it, with the log on.
inline Tavrin::Bridge::WebGLAvatar& LoggingBridge(const std::string& name) {
    engine::Templates::Register<Tavrin::Bridge::WebGLAvatar>();
    return *engine::Templates::Instantiate(engine::Data::Parse(R"({"WebGLAvatar": {"openLog": true}})", name),
                                           name)
                .GetComponent<Tavrin::Bridge::WebGLAvatar>();
}

/// A world with the launcher's frame hub for the avatar editor, whose shared settings start empty.
class AvatarWorld : public HostWorld {
protected:
};

}  // namespace test
