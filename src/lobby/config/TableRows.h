#pragma once

#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "lobby/config/EnumGameCode.h"

namespace AssetsLobbyCoreApp {

/// A row of the game table, keyed by game code. Row 1 is the lobby itself.
struct EGameAssetInfo {
    int Id = 0;
    AssetsLobbyCoreApp::EnumGameCode EnumGameCode = AssetsLobbyCoreApp::EnumGameCode::None;
    std::string ResVersion;
    std::string CodeVersion;
    std::string ServerCode;
    std::string AssetPackageName;
    std::string MainSceneName;
    bool IsBuildInScene = false;  ///< The scene ships with the app and needs no patching.
    std::string TitleImage;
    std::string IconImage;
    std::string BgColor;
    std::string Describe;  ///< The display name.
    bool IsAndroidDeepGC = false;
};
BOOST_DESCRIBE_STRUCT(EGameAssetInfo, (),
                      (Id, EnumGameCode, ResVersion, CodeVersion, ServerCode, AssetPackageName, MainSceneName,
                       IsBuildInScene, TitleImage, IconImage, BgColor, Describe, IsAndroidDeepGC))

enum class EnumLanguageResType { String = 1, Sprite = 2, Audio = 3 };
BOOST_DESCRIBE_ENUM(EnumLanguageResType, String, Sprite, Audio)

/// A row of the text table.
struct ELanguage {
    int Id = 0;
    std::string IdKey;
    AssetsLobbyCoreApp::EnumLanguageResType EnumLanguageResType = AssetsLobbyCoreApp::EnumLanguageResType::String;
    std::string ZH_CN;
    std::string ZH_TW;
    std::string ZH_HK;
    std::string EN_GB;
    std::string Remark;
};
BOOST_DESCRIBE_STRUCT(ELanguage, (), (Id, IdKey, EnumLanguageResType, ZH_CN, ZH_TW, ZH_HK, EN_GB, Remark))

struct Variable {
    int Id = 0;
    std::vector<int> IntParameterList;
    int IntParameter = 0;
    float FloatParameter = 0;
    std::string StringParameter;
    std::string Illustration;
};
BOOST_DESCRIBE_STRUCT(Variable, (), (Id, IntParameterList, IntParameter, FloatParameter, StringParameter, Illustration))

}  // namespace AssetsLobbyCoreApp
