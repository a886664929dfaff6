#include "fuzz/Fuzzer.h"

#include <cstdlib>
#include <fstream>

#include <fmt/format.h>

#include "support/TempFolder.h"

namespace Kiln::Testing {
namespace {

std::unique_ptr<Fuzzer> fuzzer;

/// The folder also takes the inputs that the search finds, unless the command line names one before it.
std::string WriteSeeds() {
    static const TempFolder corpus;
    int number = 0;
    for (const std::string& seed : fuzzer->Seeds()) {
        Require(fuzzer->Feed(seed), fmt::format("seed {} is accepted", number));
        std::ofstream(corpus / std::to_string(number++), std::ios::binary) << seed;
    }
    return corpus.Get();
}

bool NamesAFile(const char* argument) {
    return std::filesystem::is_regular_file(argument);
}

}  // namespace

void Require(bool holds, std::string_view promise) {
    if (holds) return;
    fmt::print(stderr, "Broken promise: {}\n", promise);
    std::abort();
}

}  // namespace Kiln::Testing

using namespace Kiln::Testing;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzer = Fuzzer::Create();
    static std::string corpus = WriteSeeds();
    std::atexit([] { fuzzer.reset(); });

    // Files on the command line are findings to replay, and do not mix with a corpus.
    static std::vector<char*> arguments(*argv, *argv + *argc);
    if (std::none_of(arguments.begin() + 1, arguments.end(), NamesAFile)) arguments.push_back(corpus.data());
    // A search for leaks after each input would take most of the time. The one at exit remains.
    static char noLeakSearch[] = "-detect_leaks=0";
    arguments.insert(arguments.begin() + 1, noLeakSearch);
    *argc = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    *argv = arguments.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzer->Feed({data, data + size});
    return 0;
}
