// glimmock-packer DESCRIPTION CONTENT FOLDER DEPFILE: makes the launcher's packages and their lists.

#include <fmt/os.h>

#include <fstream>

#include "tools/packer/package_maker.h"

int main(int argc, char** argv) try {
    if (argc != 5) throw std::invalid_argument("expected DESCRIPTION CONTENT FOLDER DEPFILE");
    const auto inputs = packer::MakePackages(argv[1], argv[2], argv[3]);
    std::ofstream depfile(argv[4]);
    depfile << argv[3] << "/packages.stamp:";
    for (const auto& input : inputs) depfile << " \\\n  " << std::filesystem::absolute(input).string();
    depfile << "\n";
    // The temporary stream creates or empties the stamp, which is the target the depfile names,
    // and closes it at once. It comes last, so a description or package that throws in
    // MakePackages leaves no fresh stamp behind.
    std::ofstream(std::filesystem::path(argv[3]) / "packages.stamp");
} catch (const std::exception& error) {
    fmt::print(stderr, "glimmock-packer: {}\n", error.what());
    return 1;
}
