// A static that a launch, a battle or a sign-in changes and that the reset list does not put back leaks into
// the next launch in the same process, and into the next test. The headers say which statics there are; the
// registrations with the list say which of them a reset names. Each of the first must be among the second.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

/// Where a class keeps what a launch must not reset, and why.
const std::map<std::string, std::string> kKept = {
    {"GUIRoot::factories_", "the panels' factories, registered as the program starts"},
    {"platform_config_common::m_platform", "the build's channel"},
    {"platform_config_common::m_debug", "the build's switch"},
    {"platform_config_common::is_desktop", "the kind of device"},
    {"Screen::width_", "the device's screen"},
    {"Screen::height_", "the device's screen"},
    {"Screen::sleep_timeout_", "the device's setting"},
    {"Time::state_", "the clock, which runs on from launch to launch"},
    {"ApplicationEvents::on_quit", "the program's events, whose listeners leave them by themselves"},
    {"ApplicationEvents::on_focus", "the program's events, whose listeners leave them by themselves"},
    {"Startup::open_url", "a hook that the application fills as it opens its window"},
    {"analytics_management::m_onPurchase", "a slot for a port's analytics service"},
    {"analytics_management::m_onGameLogin", "a slot for a port's analytics service"},
    {"analytics_management::m_onGameUserUpgrade", "a slot for a port's analytics service"},
    {"DirectNetMessage::directNetEvents", "the direct path's handlers, which last for the process"},
    {"DirectNetMessage::bothNetList", "the direct path's routes, which last for the process"},
    {"HostLookup::resolver", "the name server, which no launch changes"},
};
/// Folders whose statics are loaded once as the program starts and only read afterwards.
const std::vector<std::string> kKeptFolders = {"game/data/tables/"};

struct Static {
    std::string where;  ///< File and line.
    std::string owner;  ///< The class.
    std::string name;
    bool per_type;  ///< A member of a class template.
};

std::string Read(const fs::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

fs::path Root() { return fs::weakly_canonical(test::FixturePath("..")); }

std::vector<fs::path> Sources() {
    std::vector<fs::path> files;
    for (const char* folder : {"engine", "physics", "game", "host", "app"}) {
        for (const auto& entry : fs::recursive_directory_iterator(Root() / folder)) {
            const std::string extension = entry.path().extension().string();
            if (extension == ".h" || extension == ".cpp") files.push_back(entry.path());
        }
    }
    return files;
}

/// Whether a declaration has a parameter list, outside the arguments of templates such as std::function.
bool IsFunction(std::string line) {
    static const std::regex kInnermostArguments("<[^<>]*>");
    for (std::string bare; (bare = std::regex_replace(line, kInnermostArguments, "")) != line;) line = bare;
    return line.find('(') != std::string::npos;
}

/// The mutable static data members of the classes in a header: not constants, references or functions.
std::vector<Static> StaticsOf(const fs::path& header) {
    static const std::regex kOpen(R"(^( *)(?:class|struct) +(\w+)\b[^;]*\{ *$)");
    static const std::regex kMember(
        R"(^ +static +(?!(?:inline +)?(?:constexpr|const)\b)(?:inline +)?([^=;]*[^=;\s&]) +(\w+) *(?:=[^;]*)?; *(?://.*)?$)");
    struct Scope {
        std::string name;
        std::size_t indent;
        bool per_type;
    };
    std::vector<Static> found;
    std::vector<Scope> scopes;
    std::ifstream file(header);
    std::string line, previous;
    for (int number = 1; std::getline(file, line); ++number) {
        std::smatch match;
        if (std::regex_match(line, match, kOpen)) {
            const bool per_type = previous.find("template <") != std::string::npos ||
                                  (!scopes.empty() && scopes.back().per_type);
            scopes.push_back({match[2], static_cast<std::size_t>(match.length(1)), per_type});
        } else if (!scopes.empty() && line == std::string(scopes.back().indent, ' ') + "};") {
            scopes.pop_back();
        } else if (!scopes.empty() &&
                   line.starts_with(std::string(scopes.back().indent + 4, ' ') + "static ") &&
                   !IsFunction(line) && std::regex_match(line, match, kMember)) {
            const std::string relative = fs::relative(header, Root()).string();
            found.push_back({relative + ":" + std::to_string(number), scopes.back().name, match[2],
                             scopes.back().per_type});
        }
        if (!line.empty()) previous = line;
    }
    return found;
}

/// From the opening parenthesis or brace at `at` to its partner.
std::string Balanced(const std::string& text, std::size_t at) {
    const char open = text[at], close = open == '(' ? ')' : '}';
    int depth = 0;
    for (std::size_t i = at; i < text.size(); ++i) {
        if (text[i] == open) ++depth;
        if (text[i] == close && --depth == 0) return text.substr(at, i - at + 1);
    }
    return text.substr(at);
}

bool IsWordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

/// The body of `Owner::function(...) {...}` where the sources define it; empty where they do not.
std::string BodyOf(const std::string& sources, const std::string& owner, const std::string& function) {
    const std::string head = owner + "::" + function + "(";
    for (std::size_t at = sources.find(head); at != std::string::npos; at = sources.find(head, at + 1)) {
        if (at > 0 && IsWordCharacter(sources[at - 1])) continue;
        std::size_t after = at + head.size() - 1 + Balanced(sources, at + head.size() - 1).size();
        while (after < sources.size() && std::isspace(static_cast<unsigned char>(sources[after]))) ++after;
        if (sources.compare(after, 5, "const") == 0) after += 5;
        while (after < sources.size() && std::isspace(static_cast<unsigned char>(sources[after]))) ++after;
        if (after < sources.size() && sources[after] == '{') return Balanced(sources, after);
    }
    return {};
}

/// Per entry name, the text of its registrations and of the owner's functions that they call.
std::map<std::string, std::string> Registrations(const std::string& sources) {
    static const std::regex kCall(R"(\b(\w+)\s*[(;,)])");
    std::map<std::string, std::string> text_of;
    for (const std::string_view verb : {"LaunchResets::Add(", "LaunchResets::Keep("}) {
        for (std::size_t at = sources.find(verb); at != std::string::npos; at = sources.find(verb, at + 1)) {
            const std::string call = Balanced(sources, at + verb.size() - 1);
            const std::size_t quote = call.find('"');
            if (quote == std::string::npos) continue;  // the declaration
            const std::string owner = call.substr(quote + 1, call.find('"', quote + 1) - quote - 1);
            std::string& text = text_of[owner];
            text += call;
            // The functions of the owner that the reset calls or names, as `&Owner::F` or `F()`.
            for (auto name = std::sregex_iterator(call.begin(), call.end(), kCall);
                 name != std::sregex_iterator(); ++name)
                text += BodyOf(sources, owner, (*name)[1]);
        }
    }
    return text_of;
}

bool Kept(const Static& member) {
    for (const std::string& folder : kKeptFolders)
        if (member.where.starts_with(folder)) return true;
    return kKept.contains(member.owner + "::" + member.name);
}

TEST(Statics, EveryStaticThatALaunchMayChangeIsPutBackByTheResetList) {
    const std::vector<fs::path> files = Sources();
    std::string sources;
    for (const fs::path& file : files) sources += Read(file);
    const std::map<std::string, std::string> registrations = Registrations(sources);
    std::set<std::string> kept_seen;
    int statics = 0;
    for (const fs::path& file : files) {
        if (file.extension() != ".h") continue;
        const std::string header_text = Read(file);
        for (const Static& member : StaticsOf(file)) {
            ++statics;
            if (Kept(member)) {
                kept_seen.insert(member.owner + "::" + member.name);
                continue;
            }
            if (member.per_type) {
                // A template's statics exist per type, and each type registers on its first use.
                EXPECT_NE(header_text.find("LaunchResets::"), std::string::npos)
                    << member.where << ": " << member.owner << "::" << member.name
                    << " belongs to a class template that registers no reset for its types";
                continue;
            }
            const auto registration = registrations.find(member.owner);
            const bool named =
                registration != registrations.end() &&
                std::regex_search(registration->second, std::regex("\\b" + member.name + "\\b"));
            EXPECT_TRUE(named) << member.where << ": " << member.owner << "::" << member.name
                               << " is put back by no reset: name it in the class's "
                                  "engine::LaunchResets registration";
        }
    }
    EXPECT_GT(statics, 100) << "the headers were not read";
    for (const auto& [name, reason] : kKept)
        EXPECT_TRUE(kept_seen.contains(name)) << name << " is no longer a static, and need not be kept";
}

}  // namespace
