/*
 * GenerateLyricCatalogue hands the XML root to a Catalogue, which walks styles, levels and songs
 * and collects rows for each of them in memory. The translated names are added to the style rows
 * afterwards, all in one go. Then the config files are emitted, followed by a version derived from
 * their contents, and at last the audio and text of the songs. Row ids come from the sizes of the
 * lists so far, so the order of the elements in the source decides them.
 */
#include <map>
#include <set>

#include <fmt/format.h>
#include <opencc.h>
#include <nlohmann/json.hpp>

#include "pack/Generators.h"
#include "pack/Job.h"
#include "pack/XmlSource.h"
#include "pack/generators/Song.h"

// Builds what the lyric puzzle downloads: six config files, song texts and audio. See docs/lyric-game.md.

namespace Kiln::Pack {
namespace {

using Json = nlohmann::ordered_json;

// Style ids run from 1 to this number, and each of them gets a config file of its own.
constexpr int kStyleCount = 4;
// Spaces the song ids of the styles apart: the first song of style 2 is 2001, the next 2002.
constexpr int kMapsPerStyle = 1000;
constexpr int kLastGuideLevel = 3;

int IntegerOf(pugi::xml_node element, const char* attribute, int fallback = 0) {
    // The cast cuts off any fraction, so 2.9 becomes 2.
    return static_cast<int>(NumberOf(element, attribute, fallback));
}

/// Adds the columns "cn", "hk", "tw" and "en" of each element to its row, under the four keys. A traditional column
/// that an element leaves out is converted from the simplified one.
void AddLanguages(const Job& job, const std::vector<pugi::xml_node>& elements, Json& rows,
                  const std::array<const char*, 4>& keys) {
    // All texts go through the converter as a single JSON array, one call for each set of rules.
    // The brackets, quotes and commas are ASCII and come back unchanged, so the result parses to
    // an array with the same indexes.
    Json simplified = Json::array();
    for (const pugi::xml_node element : elements) simplified.push_back(RequiredText(element, "cn"));
    const auto converted = [&](const std::string& rules) {
        const std::string text = simplified.dump();
        // The rules are part of the cache key, since the same text converts differently for Hong
        // Kong and Taiwan.
        return Json::parse(job.Cached(rules + text, [&] { return opencc::SimpleConverter(rules).Convert(text); }));
    };
    const Json hongKong = converted("s2hk.json");
    const Json taiwan = converted("s2twp.json");
    for (std::size_t index = 0; index < elements.size(); ++index) {
        const auto given = [&](const char* column, const Json& fallback) {
            const pugi::xml_attribute attribute = elements[index].attribute(column);
            // An attribute that is present but empty counts as given, so it is not replaced by the
            // conversion.
            return attribute ? Json(attribute.value()) : fallback[index];
        };
        // Row and element belong together by index, so the caller must have added one row for each
        // element, in the same order.
        rows[index][keys[0]] = simplified[index];
        rows[index][keys[1]] = given("hk", hongKong);
        rows[index][keys[2]] = given("tw", taiwan);
        rows[index][keys[3]] = RequiredText(elements[index], "en");
    }
}

Json ReadTexts(const Job& job, const fs::path& folder) {
    // The nodes in the map point into these documents, so the documents must live until the rows
    // are complete. All files are loaded before the first node is taken.
    std::vector<pugi::xml_document> files;
    std::map<int, pugi::xml_node> byId;
    for (const fs::path& file : ListFiles(folder)) files.push_back(job.ReadXml(file));
    for (const pugi::xml_document& file : files) {
        for (const pugi::xml_node text : file.document_element().children()) {
            ExpectElement(text, "Text", "id cn hk tw en");
            // The map finds an id used twice across all files and sorts the rows by number: ids 10
            // and 2 come out as 2, then 10. A text without an id counts as 0.
            const auto [earlier, isNew] = byId.emplace(IntegerOf(text, "id"), text);
            if (!isNew) throw SourceError(PlaceOf(text), "this id is also given at " + PlaceOf(earlier->second));
        }
    }
    Json rows = Json::array();
    std::vector<pugi::xml_node> elements;
    for (const auto& [id, text] : byId) {
        rows.push_back({{"ID", id}});
        elements.push_back(text);
    }
    AddLanguages(job, elements, rows, {"ZH_CN", "ZH_HK", "ZH_TW", "EN"});
    return rows;
}

Json ReadStableFile(const Job& job) {
    const fs::path folder = job.Source().parent_path() / "_config";
    Json stable{{"Lang", ReadTexts(job, folder / "texts")}};
    for (const fs::path& file : ListFiles(folder / "stable")) {
        // With exceptions turned off, broken JSON gives a discarded value. That is no object
        // either, so the check below reports both cases with the place of the file.
        const Json tables = Json::parse(ReadFile(file), nullptr, false);
        const std::string place = job.ForFile(file).Place();
        if (!tables.is_object()) throw SourceError(place, "this is no JSON object");
        for (const auto& [name, table] : tables.items()) {
            // Table names must be unique across all the files, and "Lang" is already taken by the
            // texts.
            if (stable.contains(name)) throw SourceError(place, name + " is also given elsewhere");
            stable[name] = table;
        }
    }
    return stable;
}

// Holds all that is collected from the source until it is emitted. The lists only grow, and the
// version covers the config text gathered so far, so one object serves for one Build.
class Catalogue {
public:
    explicit Catalogue(Job& job) : job(job), folder(fs::path(job.AddressOf("config")).parent_path()) {}

    void Build(pugi::xml_node root) {
        ExpectElement(root, "Catalogue", "");
        const std::vector<pugi::xml_node> styleElements(root.begin(), root.end());
        for (const pugi::xml_node style : styleElements) AddStyle(style);
        // AddStyle has added one row for each style element by now, in the same order, which
        // AddLanguages relies on.
        AddLanguages(job, styleElements, styles, {"CN", "HK", "TW", "EN"});

        for (int style = 1; style <= kStyleCount; ++style)
            EmitConfig(fmt::format("style{}", style), {{"Maps", maps[style]}});
        EmitConfig("volatile", {{"Styles", styles}, {"Levels", levels}});
        EmitConfig("stable", ReadStableFile(job));
        // This has to follow the last config file, since the hash covers only the text gathered so
        // far. A change in any config file gives a new version; the audio itself is not part of
        // the hash.
        job.EmitServedFile(folder / "config/version.txt", Sha256(allConfig).substr(0, 12));
        EmitSongs();
    }

private:
    void AddStyle(pugi::xml_node element) {
        ExpectElement(element, "Style", "id cn hk tw en weight new unlockAt");
        const int id = IntegerOf(element, "id");
        const int unlockAt = IntegerOf(element, "unlockAt");
        styles.push_back(
            {{"Id", id},
             {"Weight", IntegerOf(element, "weight")},
             {"isNew", element.attribute("new").as_bool() ? 1 : 0},
             {"UnlockWay", unlockAt > 0 ? Json{{"Type", "CompleteLevels"}, {"Val", unlockAt}}.dump() : ""}});
        // Level numbers start again at 1 in each style, while level ids run on through all of
        // them.
        int number = 0;
        for (const pugi::xml_node level : element.children()) AddLevel(level, id, ++number);
    }

    /// A level with one song is fixed to it. Several songs fill a window of difficulty that is the level's own.
    void AddLevel(pugi::xml_node element, int style, int number) {
        ExpectElement(element, "Level", "guide hard time cost rating acorns acornsAgain power items postcard");
        const auto songCount = std::distance(element.begin(), element.end());
        const bool isGuide = element.attribute("guide").as_bool();
        if (songCount == 0) throw SourceError(PlaceOf(element), "a level needs a song");
        if (isGuide && (number > kLastGuideLevel || songCount > 1 || element.attribute("postcard")))
            throw SourceError(PlaceOf(element),
                              "a guide level is one of the first three, with one song and no postcard");

        // The songs of a shared level get its number as their difficulty, and the only song of a
        // fixed level gets 0. The lower limit of a level is at least 1, so a fixed song lies
        // outside every window.
        for (const pugi::xml_node song : element.children()) AddSong(song, style, songCount > 1 ? number : 0);
        // The last song added is the level's only one here, because a guide level with more was
        // refused above. The fault counts only for a guide level that is the first of its style.
        if (const std::string fault = FindFirstLevelFault(songs.back().lines); isGuide && number == 1 && !fault.empty())
            throw SourceError(PlaceOf(element), fault);

        const int acorns = IntegerOf(element, "acorns");
        // Level 7 with three songs gets the limits 7 and 7.5 and the map id 0, and its songs have
        // difficulty 7. With one song, the map id names that song instead.
        levels.push_back({{"Id", levels.size() + 1},
                          {"StyleId", style},
                          {"LevelNumber", number},
                          {"UpperLimitScore", number + 0.5},
                          {"LowerLimitScore", number},
                          {"LevelTime", IntegerOf(element, "time")},
                          {"LevelType", isGuide ? 1 : 0},
                          {"SpendStamina", IntegerOf(element, "cost")},
                          {"SettlementLogic", IntegerOf(element, "rating", 1)},
                          {"FirstPassRewardTokens", acorns},
                          {"NotFirstPassRewardTokens", IntegerOf(element, "acornsAgain", acorns)},
                          {"RewardItem", element.attribute("items").value()},
                          {"RewardPostcard", IntegerOf(element, "postcard")},
                          {"RewardStamina", IntegerOf(element, "power")},
                          {"DifficultyLabel", element.attribute("hard").as_bool() ? 1 : 0},
                          {"MapId", songCount > 1 ? 0 : songs.back().mapId}});
    }

    void AddSong(pugi::xml_node element, int style, int difficulty) {
        // The id is taken before the song joins its style's list, hence the added 1.
        const int id = style * kMapsPerStyle + static_cast<int>(maps[style].size()) + 1;
        // The reference holds only until the next song is added, as the vector may then move its
        // contents.
        const Song& song = songs.emplace_back(Song::Read(element, id));
        // Beats and titles share one set, so a title may not equal a beat either. The beat names
        // the audio file, and two equal ones would be written to the same path.
        if (!names.insert(song.beat).second || !names.insert(song.title).second)
            throw SourceError(PlaceOf(element), "another song has this beat or title");
        maps[style].push_back({{"Id", id},
                               {"StyleId", style},
                               {"BeatId", songs.size()},
                               {"BeatName", song.title},
                               {"AudioUrl", "{origin}/" + AudioPath(song)},
                               {"Url", "{origin}/" + TextPath(song)},
                               {"Difficulty", difficulty}});
    }

    std::string AudioPath(const Song& song) const { return folder / "audio" / (song.beat + ".mp3"); }
    std::string TextPath(const Song& song) const { return folder / "songs" / fmt::format("{}.json", song.mapId); }

    void EmitConfig(const std::string& name, const Json& file) {
        // The text is added in the order of the calls, so that order also affects the version.
        allConfig += file.dump();
        job.EmitServedFile(folder / "config" / (name + ".json"), file.dump());
    }

    void EmitSongs() {
        std::vector<std::string> audio(songs.size());
        ForEachInParallel(songs.size(), [&](std::size_t index) {
            const Score& score = songs[index].score;
            // Each call fills its own slot, and the emitting waits for the loop below, which keeps
            // the files in song order.
            audio[index] = job.Cached("mp3" + score.Describe(), [&] { return EncodeSound(Synthesise(score), "mp3"); });
        });
        for (std::size_t index = 0; index < songs.size(); ++index) {
            job.EmitServedFile(AudioPath(songs[index]), std::move(audio[index]));
            job.EmitServedFile(TextPath(songs[index]), songs[index].ToJson());
        }
    }

    Job& job;
    fs::path folder;
    Json styles = Json::array();
    Json levels = Json::array();
    std::map<int, std::vector<Json>> maps;
    std::vector<Song> songs;
    std::set<std::string> names;
    std::string allConfig;
};

}  // namespace

void GenerateLyricCatalogue(Job& job) {
    // The document is a temporary that lasts until the end of this statement, so its nodes stay
    // valid for the whole Build.
    Catalogue(job).Build(job.ReadXml().document_element());
}

}  // namespace Kiln::Pack
