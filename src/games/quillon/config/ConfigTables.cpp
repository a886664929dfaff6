/*
 * Reads meaning out of config rows: a beat id from an address, the order of styles and whether a
 * style is open.
 */
#include "games/quillon/config/ConfigTables.h"

#include "games/quillon/data/GameDataHander.h"

namespace QuillonApp {

std::string MapConfig::GetUUID() const {
    const std::size_t slash = AudioUrl.rfind('/');
    const std::size_t ending = AudioUrl.find(".mp3");
    if (slash == std::string::npos || ending == std::string::npos || ending <= slash) return {};
    // "a/b/song.mp3" gives "song": the slash is at 3, the ending at 8, so four characters are
    // taken from 4.
    return AudioUrl.substr(slash + 1, ending - slash - 1);
}

int StyleConfig::CompareTo(const StyleConfig& other) const {
    if (Weight != other.Weight) return Weight > other.Weight ? -1 : 1;
    // Equal weights fall back to the smaller id first.
    return (Id > other.Id) - (Id < other.Id);
}

bool StyleConfig::IsUnlock() const {
    if (UnlockWay.empty()) return true;
    const auto condition = TryFromJsonText<UnlockCondition>(UnlockWay);
    return condition && condition->Type == "CompleteLevels" &&
           Player().LevelData.GetTotalClearLevelNum() >= condition->Val;
}

}  // namespace QuillonApp
