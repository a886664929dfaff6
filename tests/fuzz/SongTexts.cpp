/*
 * Feeds arbitrary text to the song reader as if it had just been downloaded. `Take` wraps the
 * input in a download marked as successful and hands it to a new `MapStruct`; a refusal there
 * rejects the input, while an accepted song must have lines, and each line characters.
 */
#include "fuzz/Fuzzer.h"
#include "games/quillon/maps/MapStruct.h"
#include "platform/base/JsonRecord.h"
#include "support/EngineTest.h"

namespace Kiln::Testing {
namespace {

using namespace QuillonApp;
using Item = KavriFramework::DownloadCollection::DownloadData;

std::shared_ptr<Item> Downloaded(std::any file) {
    const auto item = std::make_shared<Item>();
    item->SetResult(true, std::move(file), "");
    item->State = KavriFramework::DownloadCollection::EDownloadState::Success;
    return item;
}

class SongTexts : public FuzzerIn<EngineTest> {
public:
    std::vector<std::string> Seeds() override {
        MusicData song;
        song.MusicName = "松果";
        song.TotleTime = 2000;
        song.Sentences = {{1, 0, 900, {{1, true, {0, 0, 1}, "松"}, {2, false, {1, 0, 0}, "果"}}},
                          {2, 1000, 1900, {{3, false, {0, 0, 0}, "a"}}}};
        return {ToJsonText(song)};
    }

private:
    bool Take(const std::string& input) override {
        MapStruct map(StyleType::T_90, 1, 1);
        // The song's text is the second download; the first carries an empty `std::any`. Each
        // input gets a new map, so nothing is left over from the last one.
        if (!map.FillFrom({Downloaded({}), Downloaded(input)})) return false;
        Require(map.quillo && !map.quillo->Sentences.empty(), "a song has lines");
        for (const SentenceData& line : map.quillo->Sentences) Require(!line.ALyric.empty(), "no line is empty");
        return true;
    }
};

}  // namespace

std::unique_ptr<Fuzzer> Fuzzer::Create() {
    return std::make_unique<SongTexts>();
}

}  // namespace Kiln::Testing
