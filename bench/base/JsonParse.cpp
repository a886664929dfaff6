#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/base/JsonRecord.h"
#include "support/Report.h"

using namespace Kiln;

namespace {

constexpr int kKeys = 100'000;
constexpr int kRuns = 5;

/// `{"k0":0,"k1":1,...}`, or the same bytes as an array: `["k0",0,"k1",1,...]`.
std::string ManyMembers(bool asObject) {
    std::string text(1, asObject ? '{' : '[');
    for (int key = 0; key < kKeys; ++key) {
        if (key > 0) text += ',';
        text += fmt::format("\"k{}\"{}{}", key, asObject ? ':' : ',', key);
    }
    text += asObject ? '}' : ']';
    return text;
}

/// The median of the time `measured` takes, each run after a `prepare` that is not timed.
template <class Prepare, class Measured>
double MedianSecondsAfter(Prepare&& prepare, Measured&& measured) {
    std::vector<double> samples;
    for (int run = 0; run < kRuns; ++run) {
        auto prepared = prepare();
        samples.push_back(Bench::SecondsOf([&] { measured(prepared); }));
    }
    std::ranges::sort(samples);
    return samples[samples.size() / 2];
}

/// Erasing every second key of an object by key, from the front: the order in which a vector that closes each gap at
/// once moves the most members.
void EraseHalfOfTheKeys() {
    std::vector<std::string> keys;
    for (int key = 0; key < kKeys; ++key) keys.push_back(fmt::format("k{}", key));
    const auto build = [&] {
        Json object = Json::object();
        for (const std::string& key : keys) object[key] = 0;
        return object;
    };
    const double buildSeconds = MedianSecondsAfter([] { return 0; }, [&](int) { std::ignore = build(); });
    const double eraseSeconds = MedianSecondsAfter(build, [&](Json& object) {
        for (int key = 0; key < kKeys; key += 2) object.erase(keys[key]);
    });
    Bench::AtMost("Erasing half of 100,000 keys, every second one / adding them all", eraseSeconds / buildSeconds, 1,
                  "x", fmt::format("{:.1f} ms / {:.1f} ms", eraseSeconds * 1e3, buildSeconds * 1e3));

    // Each erase steps from the first member over the run of gaps that the ones before left.
    const double secondSeconds = MedianSecondsAfter(build, [&](Json& object) {
        while (object.size() > 1) object.erase(std::next(object.begin()));
    });
    Bench::AtMost("Erasing the second of 100,000 keys till one is left / adding all", secondSeconds / buildSeconds, 2,
                  "x", fmt::format("{:.1f} ms", secondSeconds * 1e3));
}

}  // namespace

int main() {
    const std::string object = ManyMembers(true);
    const std::string array = ManyMembers(false);
    const double objectSeconds = Bench::MedianSeconds(kRuns, [&] { std::ignore = ParseJson(object); });
    const double arraySeconds = Bench::MedianSeconds(kRuns, [&] { std::ignore = ParseJson(array); });
    Bench::AtMost(
        "Parse of an object of 100,000 keys / an array of the same bytes", objectSeconds / arraySeconds, 2, "x",
        fmt::format("{:.1f} ms / {:.1f} ms, {} KB", objectSeconds * 1e3, arraySeconds * 1e3, object.size() / 1024));

    const Json parsed = ParseJson(object);
    const double mapSeconds =
        Bench::MedianSeconds(kRuns, [&] { std::ignore = FromJson<OrderedMap<std::string, int>>(parsed); });
    Bench::AtMost("Reading those keys into an OrderedMap / parsing them", mapSeconds / objectSeconds, 2, "x",
                  fmt::format("{:.1f} ms", mapSeconds * 1e3));

    EraseHalfOfTheKeys();
}
