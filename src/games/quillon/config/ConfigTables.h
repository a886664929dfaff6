#pragma once

#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "games/quillon/data/GameEnums.h"

// The six config files. Member names are their keys; a list that a file lacks is absent rather than empty.

namespace QuillonApp {

struct MapConfig {
    /// The beat id: the audio's file name without ".mp3". Empty when the address has none.
    std::string GetUUID() const;

    int Id = 0;
    StyleType StyleId{};
    int BeatId = 0;
    std::string BeatName;
    std::string AudioUrl;
    std::string Url;  ///< Of the song text.
    float Difficulty = 0;
};
BOOST_DESCRIBE_STRUCT(MapConfig, (), (Id, StyleId, BeatId, BeatName, AudioUrl, Url, Difficulty))

struct StyleMapConfig {
    std::vector<MapConfig> Maps;
};
BOOST_DESCRIBE_STRUCT(StyleMapConfig, (), (Maps))

struct UnlockCondition {
    std::string Type;  ///< "CompleteLevels" is the only one known.
    std::int64_t Val = 0;
};
BOOST_DESCRIBE_STRUCT(UnlockCondition, (), (Type, Val))

struct StyleConfig {
    /// Negative when this style is listed first.
    int CompareTo(const StyleConfig& other) const;
    /// For the current player. A condition that is unknown or unreadable stays locked.
    bool IsUnlock() const;

    StyleType Id{};
    std::string CN, TW, HK, EN;
    int Weight = 0;
    int isNew = 0;
    std::string UnlockWay;  ///< Empty, or an `UnlockCondition` as JSON.
};
BOOST_DESCRIBE_STRUCT(StyleConfig, (), (Id, CN, TW, HK, EN, Weight, isNew, UnlockWay))

struct LevelConfigle {
    /// No time limit, always three stars, and preloaded at start-up.
    bool IsGuide() const { return LevelType == 1; }

    int Id = 0;
    StyleType StyleId{};
    int LevelNumber = 0;
    float UpperLimitScore = 0;  ///< The window of map difficulties, both ends included.
    float LowerLimitScore = 0;
    float PopularityUpperLimitScore = 0;
    int DifficultyScore = 0;
    int LevelTime = 0;  ///< Seconds.
    int LevelType = 0;
    int SpendStamina = 0;
    int SettlementLogic = 0;
    int FirstPassRewardTokens = 0;
    int NotFirstPassRewardTokens = 0;
    std::string RewardItem;  ///< "type,count;type,count".
    int RewardPostcard = 0;
    std::int64_t RewardStamina = 0;
    int DifficultyLabel = 0;  ///< Above 0: a hard level.
    int MapId = 0;            ///< 0: any map of the window.
};
BOOST_DESCRIBE_STRUCT(LevelConfigle, (),
                      (Id, StyleId, LevelNumber, UpperLimitScore, LowerLimitScore, PopularityUpperLimitScore,
                       DifficultyScore, LevelTime, LevelType, SpendStamina, SettlementLogic, FirstPassRewardTokens,
                       NotFirstPassRewardTokens, RewardItem, RewardPostcard, RewardStamina, DifficultyLabel, MapId))

struct VolatileConfig {
    std::optional<std::vector<StyleConfig>> Styles;
    std::optional<std::vector<LevelConfigle>> Levels;
};
BOOST_DESCRIBE_STRUCT(VolatileConfig, (), (Styles, Levels))

struct ItemDataConfig {
    ItemTypeEnum PropId{};
    std::string PropName;  ///< For analytics.
    int PropNameLanguageId = 0;
    std::string PropIllustration;
    int PropIllustrationLanguageId = 0;
    std::string ShowText;
    int PropParameter = 0;  ///< Seconds added or frozen, power granted, or minutes of unlimited power.
    std::string PropPic, PropDynamicEffect, PropSound;
    int UnlockLevel = 0;
};
BOOST_DESCRIBE_STRUCT(ItemDataConfig, (),
                      (PropId, PropName, PropNameLanguageId, PropIllustration, PropIllustrationLanguageId, ShowText,
                       PropParameter, PropPic, PropDynamicEffect, PropSound, UnlockLevel))

struct LanguageConfig {
    int ID = 0;
    std::string ZH_CN, ZH_HK, ZH_TW, EN;
};
BOOST_DESCRIBE_STRUCT(LanguageConfig, (), (ID, ZH_CN, ZH_HK, ZH_TW, EN))

// In the price rows, tokens are acorns and stamina is power.

struct PowerPricingConfig {
    int ID = 0;
    int Tokens = 0;
    int Stamina = 0;
};
BOOST_DESCRIBE_STRUCT(PowerPricingConfig, (), (ID, Tokens, Stamina))

struct AcornPricingConfig {
    int ID = 0;
    int Tokens = 0;
    int Gold = 0;
};
BOOST_DESCRIBE_STRUCT(AcornPricingConfig, (), (ID, Tokens, Gold))

struct ItemPricingConfig {
    int ID = 0;
    ItemTypeEnum PropId{};
    int Tokens = 0;
};
BOOST_DESCRIBE_STRUCT(ItemPricingConfig, (), (ID, PropId, Tokens))

struct PanelBaseConfig {
    int PanelId = 0;
    std::string PanelName;
};
BOOST_DESCRIBE_STRUCT(PanelBaseConfig, (), (PanelId, PanelName))

struct PanelShowConfig {
    int ID = 0;
    int PanelId = 0;
    std::string PanelName;
    ItemTypeEnum PropOrder{};  ///< The prop that is shown.
    int Sequence = 0;          ///< Its position, from 1.
};
BOOST_DESCRIBE_STRUCT(PanelShowConfig, (), (ID, PanelId, PanelName, PropOrder, Sequence))

struct PostcardConfig {
    std::int64_t PostcardId = 0;
    int SongNameLanguageId = 0;
    int SingerNameLanguageId = 0;
    int AccompanimentId = 0;
    std::string ResourceURL;
    int MusicBegins = 0;
    int MusicEnd = 0;
    int LyricTxtLanguageId = 0;
    int TemplateId = 0;
    std::string PostcardPic, PostcardThumbnail;
    int CollectionVolumeId = 0;
    int DisplayWeight = 0;
    std::string RewardItems;
};
BOOST_DESCRIBE_STRUCT(PostcardConfig, (),
                      (PostcardId, SongNameLanguageId, SingerNameLanguageId, AccompanimentId, ResourceURL, MusicBegins,
                       MusicEnd, LyricTxtLanguageId, TemplateId, PostcardPic, PostcardThumbnail, CollectionVolumeId,
                       DisplayWeight, RewardItems))

struct PostcardSeriesConfig {
    int CollectionVolumeId = 0;
    int DisplayWeight = 0;
    int VolumeTitleLanguageId = 0;
    std::string VolumeCover, DetailBackgroundImage;
    int VolumeTxtLanguageId = 0;
    int PostcardNum = 0;
    std::string VolumeRewardItems, PostcardIds;
};
BOOST_DESCRIBE_STRUCT(PostcardSeriesConfig, (),
                      (CollectionVolumeId, DisplayWeight, VolumeTitleLanguageId, VolumeCover, DetailBackgroundImage,
                       VolumeTxtLanguageId, PostcardNum, VolumeRewardItems, PostcardIds))

struct ExtraConfig {
    std::string PowerRecoverUnit;
};
BOOST_DESCRIBE_STRUCT(ExtraConfig, (), (PowerRecoverUnit))

struct StableConfig {
    std::optional<std::vector<ItemDataConfig>> Prop;
    std::optional<std::vector<LanguageConfig>> Lang;
    std::optional<std::vector<PowerPricingConfig>> Stamina;
    std::vector<AcornPricingConfig> Token;
    std::optional<std::vector<ItemPricingConfig>> PropPrice;
    std::vector<PanelBaseConfig> Panel;
    std::optional<std::vector<PanelShowConfig>> PanelProp;
    std::vector<PostcardConfig> Postcard;
    std::vector<PostcardSeriesConfig> CollectionVolumes;
    std::optional<ExtraConfig> Extra;
};
BOOST_DESCRIBE_STRUCT(StableConfig, (),
                      (Prop, Lang, Stamina, Token, PropPrice, Panel, PanelProp, Postcard, CollectionVolumes, Extra))

/// Where five of the files are; the stable file's address comes beside it.
struct UrlSet {
    std::string style1Maps, style2Maps, style3Maps, style4Maps, stylesLevels;
};
BOOST_DESCRIBE_STRUCT(UrlSet, (), (style1Maps, style2Maps, style3Maps, style4Maps, stylesLevels))

/// What is kept between runs, beside the four style maps.
struct QuilloConfigData {
    bool IsVerifyCheck() const { return !Version.empty() && !CommonUrl.empty() && VolatileConfig && StableConfig; }

    std::string Version;
    std::optional<QuillonApp::VolatileConfig> VolatileConfig;
    std::string CommonUrl;
    std::optional<QuillonApp::StableConfig> StableConfig;
};
BOOST_DESCRIBE_STRUCT(QuilloConfigData, (), (Version, VolatileConfig, CommonUrl, StableConfig))

}  // namespace QuillonApp
