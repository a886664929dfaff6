#include <string>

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
}
