#include "engine/desktop/window.h"

#include <SDL.h>
#include <dlfcn.h>
#include <sched.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/ascii_case.h"
#include "engine/core/split.h"
#include "engine/core/subscription.h"
#include "engine/desktop/gl.h"

#ifdef __SANITIZE_ADDRESS__
// Keeps the graphics driver loaded to the end, so that the leak check can tell its allocations from ours.
extern "C" int dlclose(void*) noexcept { return 0; }
#endif

namespace engine::desktop {
namespace {

constexpr int kSmoothingSamples = 4;
constexpr int kSmallestWidth = 480;
constexpr int kSmallestHeight = 270;
/// The software renderer fills a frame's tiles on a thread for each core, and wakes them all for every part
/// of a frame that it hands over. Beyond this many, more made no frame faster: a battle's slowest frames took
/// about a tenth less time with nine than with six, and no less with ten or twelve, while the idle hall,
/// whose frames keep them on one core (DriverThreads), took about half a point of a core more than with six.
constexpr unsigned kMostRendererThreads = 9;

bool IsInvisibleDriver(std::string_view driver) {
    return SameIgnoringCase(driver, "offscreen") || SameIgnoringCase(driver, "dummy");
}

bool IsDesktopNamed() { return SDL_getenv("DISPLAY") || SDL_getenv("WAYLAND_DISPLAY"); }

/// Whether SDL is told which video drivers to try: it takes an empty hint as none, and then tries all of its
/// own.
bool IsDriverTold() {
    const char* hint = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return hint && *hint;
}

/// The drivers that SDL is told to try, as it reads the hint: in their order between its commas, whatever
/// their case, leaving out the names that it does not know.
std::vector<std::string_view> ToldDrivers() {
    std::vector<std::string_view> told;
    if (!IsDriverTold()) return told;
    for (const std::string_view name : Split(SDL_GetHint(SDL_HINT_VIDEODRIVER), ',')) {
        for (int index = 0; index < SDL_GetNumVideoDrivers(); ++index) {
            if (const char* known = SDL_GetVideoDriver(index); SameIgnoringCase(name, known))
                told.push_back(known);
        }
    }
    return told;
}

/// Asked first, because the drivers print complaints of their own when they find nothing.
bool IsDisplayNamed() { return IsDriverTold() || IsDesktopNamed(); }

/// With no display, SDL falls back on drivers that nobody can see.
bool FellBackOnInvisibleDriver() { return !IsDriverTold() && IsInvisibleDriver(SDL_GetCurrentVideoDriver()); }

/// With a broken graphics driver, Xlib would end the process before we could say what is missing.
Subscription SurviveDisplayErrors() {
    using Handler = int (*)(void*, void*);
    const auto set_handler = reinterpret_cast<Handler (*)(Handler)>(dlsym(RTLD_DEFAULT, "XSetErrorHandler"));
    if (!set_handler) return {};
    const Handler previous = set_handler([](void*, void*) { return 0; });
    return Subscription([=] { set_handler(previous); });
}

/// The cores that this process may run on, which may be fewer than the machine has.
unsigned UsableCores() {
    cpu_set_t cores;
    if (sched_getaffinity(0, sizeof cores, &cores) == 0) return std::max(1, CPU_COUNT(&cores));
    return std::max(1u, std::thread::hardware_concurrency());
}

/// Before the driver starts: a number the player set is left as it is. Other drivers do not read it. More
/// threads than cores to run them take turns on them: a battle's frames on four of a larger machine's cores
/// took a quarter longer with nine threads than with four.
void LimitSoftwareRendererThreads() {
    const unsigned cores = UsableCores();
    setenv("LP_NUM_THREADS", std::to_string(std::min(cores, kMostRendererThreads)).c_str(), /*overwrite=*/0);
}

bool IsSoftwareRenderer() {
    const std::string_view name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name.starts_with("llvmpipe") || name.starts_with("softpipe");
}

}  // namespace

bool IsDisplayVisible() {
    if (const char* chosen = SDL_GetCurrentVideoDriver()) return !IsInvisibleDriver(chosen);
    // SDL would take the first of them that opens: one that nobody sees always does, one for a desktop only
    // where there is a desktop.
    if (!IsDriverTold()) return IsDesktopNamed();
    for (const std::string_view driver : ToldDrivers()) {
        if (IsInvisibleDriver(driver)) return false;
        if (IsDesktopNamed()) return true;
    }
    return false;
}

Window::Video::Video(bool off_screen) {
    if (off_screen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    // Off screen nobody may be reading events, so signals keep their usual effect.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, off_screen ? "1" : "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    LimitSoftwareRendererThreads();
    if (IsDisplayNamed() && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && !FellBackOnInvisibleDriver()) return;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("There is no display to open a window on: start the game from a desktop.");
}

Window::Video::~Video() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

Window::Window(const WindowOptions& options)
    : off_screen_(options.off_screen),
      keeps_frames_(options.off_screen && options.off_screen_keeps_frames),
      video_(options.off_screen),
      window_(nullptr, SDL_DestroyWindow),
      context_(nullptr, SDL_GL_DeleteContext) {
    const Subscription tolerance = SurviveDisplayErrors();
    // Plain first: the software renderer, which is slow to load, then has to load only once.
    bool open = Open(options, 0);
    if (open && (options.always_smooth || !IsSoftwareRenderer()))
        open = Open(options, kSmoothingSamples) || Open(options, 0);
    if (!open) {
        throw std::runtime_error(std::string("The game needs OpenGL ES 3.0, which is not available (") +
                                 SDL_GetError() + ").");
    }
    if (options.off_screen) return;
    // Wait for the display where that is possible, but never when the frame is already late.
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(IsSoftwareRenderer() ? 0 : 1);
    SDL_SetWindowMinimumSize(window_.get(), kSmallestWidth, kSmallestHeight);
    SDL_ShowWindow(window_.get());
}

bool Window::Open(const WindowOptions& options, int samples) {
    context_.reset();
    window_.reset();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (const auto channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE})
        SDL_GL_SetAttribute(channel, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // Depth that shares its buffer with a stencil comes back from a kept copy as a plain copy (StillScene).
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen && !options.off_screen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options.width, options.height, flags));
    if (window_) context_.reset(SDL_GL_CreateContext(window_.get()));
    return context_ != nullptr;
}

glm::ivec2 Window::pixel_size() const {
    glm::ivec2 size;
    SDL_GL_GetDrawableSize(window_.get(), &size.x, &size.y);
    return size;
}

glm::ivec2 Window::point_size() const {
    glm::ivec2 size;
    SDL_GetWindowSize(window_.get(), &size.x, &size.y);
    return size;
}

void Window::HandOver() { glFlush(); }

void Window::Present() {
    // Off screen a swap does nothing, and the frame would be left undrawn.
    off_screen_ ? glFinish() : SDL_GL_SwapWindow(window_.get());
}

}  // namespace engine::desktop
