/*
 * Builds the content folder into the output folder and exits with 0, with 1 on an exception or
 * with 2 on wrong usage.
 */
#include "pack/ContentBuild.h"
#include "pack/Support.h"

#include <fmt/format.h>

int main(int argc, char** argv) {
    using namespace Kiln::Pack;
    if (argc != 3) {
        fmt::print(stderr, "usage: kiln-pack CONTENT_FOLDER OUTPUT_FOLDER\n");
        return 2;
    }
    try {
        // The digest of the running program goes in too, and differs from one build of it to
        // another.
        const BuildSummary summary = BuildContent(argv[1], argv[2], Sha256(ReadFile("/proc/self/exe")));
        if (summary.stepsRun > 0) {
            fmt::print("kiln-pack: {} assets, {} steps run\n", summary.assets, summary.stepsRun);
        }
        return 0;
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return 1;
    }
}
