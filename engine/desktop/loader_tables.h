#pragma once

namespace engine::desktop {

/// Lets go of the pages of the relocation and symbol tables of every library loaded so far, which the loader
/// reads through as it fixes up each library's addresses, and then hardly again. A page read later comes back
/// from the file. The graphics driver's compiler library alone has some thirteen megabytes of them, which
/// stayed in the process's memory to its end.
void ReleaseLoaderTables();

}  // namespace engine::desktop
