/*
 * Looks up interface texts in the player's language and has a song's simplified Chinese turned
 * into traditional. Init picks the language column and must come before any look-up. For a song,
 * LanguageSimpleToTradition sends all its texts to the app in one string, and ApplyConversion
 * later splits the answer and writes the parts back. The order of the parts is what ties each
 * answer to its question.
 */
#include "games/quillon/config/LanguageHelper.h"

#include "framework/bridge/AppBridge.h"
#include "framework/extensions/DebugManager.h"
#include "games/quillon/board/GameManager.h"
#include "games/quillon/config/Tables.h"
#include "games/quillon/maps/MusicData.h"

namespace QuillonApp {
namespace {

constexpr std::string_view kPlaceholder = "æ";
constexpr int kMinutesText = 61;
constexpr int kHoursText = 62;

LanguageType ColumnOf(EnumLanguage language) {
    switch (language) {
        case EnumLanguage::ZH_TW: return LanguageType::ZH_TW;
        case EnumLanguage::ZH_HK: return LanguageType::ZH_HK;
        case EnumLanguage::EN_GB: return LanguageType::EN;
        default: return LanguageType::ZH_CN;
    }
}

std::string FirstCharacter(const std::string& text) {
    return Utf::FromCodePoints(Utf::ToCodePoints(text).substr(0, 1));
}

}  // namespace

void LanguageHelper::Init(const StableConfig& config, EnumLanguage language) {
    languageType = ColumnOf(language);
    languageLis = Required(config.Lang, "多语言表为空");
}

std::optional<std::string> LanguageHelper::Get(int id) const {
    const LanguageConfig* row = FindRow(languageLis, &LanguageConfig::ID, id);
    if (!row) return std::nullopt;
    switch (languageType) {
        case LanguageType::ZH_CN: return row->ZH_CN;
        case LanguageType::ZH_HK: return row->ZH_HK;
        case LanguageType::ZH_TW: return row->ZH_TW;
        default: return row->EN;
    }
}

// Fills the placeholders from left to right: "æ/æ" with 3 and 5 gives "3/5". The search goes on
// behind each inserted value, so a placeholder inside a value is left as it is. Values beyond the
// last placeholder are dropped, and placeholders without a value stay in the text.
std::string LanguageHelper::Get(int id, const std::vector<std::string>& values) const {
    std::string text = Get(id).value_or("empty");
    std::size_t place = 0;
    for (const std::string& value : values) {
        place = text.find(kPlaceholder, place);
        if (place == std::string::npos) break;
        text.replace(place, kPlaceholder.size(), value);
        place += value.size();
    }
    return text;
}

std::string LanguageHelper::GetInfinitePower(ItemTypeEnum itemType) const {
    if (!IsInfinitePowerItem(itemType)) return {};
    constexpr const char* kAmounts[] = {"5", "10", "15", "20", "30", "1"};
    const int unit = itemType == ItemTypeEnum::InfinitePower_60 ? kHoursText : kMinutesText;
    // The amount is found by distance from InfinitePower_5, so the enum values must be consecutive
    // and in the order of kAmounts. The third, at index 2, gives "15" with the minutes text;
    // InfinitePower_60 gives "1" with the hours text.
    return kAmounts[static_cast<int>(itemType) - static_cast<int>(ItemTypeEnum::InfinitePower_5)] +
           Get(unit).value_or("");
}

// False means that no conversion was asked for. True means that the answer comes later; the
// callback holds the song and the list of questions until then.
bool LanguageHelper::LanguageSimpleToTradition(const std::shared_ptr<MusicData>& song) {
    if (languageType != LanguageType::ZH_HK && languageType != LanguageType::ZH_TW) return false;

    simpleToTradition.clear();
    std::vector<std::string> asked{song->Singer, song->MusicName};
    for (const SentenceData& sentence : song->Sentences) {
        for (const Lyric& lyric : sentence.ALyric) asked.push_back(FirstCharacter(lyric.Context));
    }
    const std::string joined = Strings::Join(asked, "|") + "|";
    DebugManager::Log(Strings::Excerpt(joined));
    AppBridge::Instance()->ConvertTextS2T(joined, {this, [this, song, asked](bool success, const std::string& answer) {
                                                       *GameManager::translateFinish = true;
                                                       if (success) ApplyConversion(*song, asked, answer);
                                                   }});
    return true;
}

void LanguageHelper::ApplyConversion(MusicData& song, const std::vector<std::string>& asked,
                                     const std::string& answer) {
    const std::vector<std::string> parts = Strings::Split(answer, '|');
    // The joined string ends with a separator, so a full answer splits into one part more than was
    // asked, the last one empty. A text that itself contains "|" shifts the count, and the song is
    // then left unchanged.
    if (parts.size() != asked.size() + 1)
        return DebugManager::LogRed("The converted song does not match: " + Strings::Excerpt(answer));
    for (std::size_t index = 0; index < asked.size(); ++index) simpleToTradition[asked[index]] = parts[index];

    const auto convert = [this](const char* label, std::string& text, const std::string& key) {
        const auto found = simpleToTradition.find(key);
        if (found == simpleToTradition.end()) return;
        DebugManager::Log(label + Strings::Excerpt(text) + " -> " + Strings::Excerpt(found->second));
        text = found->second;
    };
    convert("Singer:", song.Singer, song.Singer);
    convert("MusicName:", song.MusicName, song.MusicName);
    for (SentenceData& sentence : song.Sentences) {
        // The look-up uses the first character, as the question did, and its conversion replaces
        // the whole text of the lyric.
        for (Lyric& lyric : sentence.ALyric) convert("word:", lyric.Context, FirstCharacter(lyric.Context));
    }
}

std::string GameText(int id) {
    // An unknown id gives an empty text here, whereas Get with values starts from "empty".
    return LanguageHelper::Ins()->Get(id).value_or("");
}

}  // namespace QuillonApp
