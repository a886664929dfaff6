#pragma once

#include <string>

namespace AssetsLobbyCoreApp::AssetsLobbyDefines {

/// The addresses of the current launch, empty until one has begun. Main thread only.
namespace KavriUrl {

std::string& TokenLogin();           ///< Where the debug login fetches a token.
std::string& HttpsAddress();         ///< The API host.
std::string& WebSocketAddress();     ///< The room game's gateway.
std::string& AssetPackageAddress();  ///< The content host.
std::string& EventTrackAddress();

}  // namespace KavriUrl

/// The built-in resource paths of the lobby's pages.
namespace CanvasTypeDefines {

inline constexpr const char* CanvasFolderPath = "UI/";
inline constexpr const char* LoadingCanvas = "UI/GameUI/LoadingCanvas";
inline constexpr const char* GeneralLoadingCanvas = "UI/GeneralLoadingCanvas";
inline constexpr const char* QualityTestCanvas = "UI/QualityTestCanvas";
inline constexpr const char* LoginDebugCanvas = "UI/LoginDebugCanvas";
inline constexpr const char* GameLoginCanvas = "UI/GameLoginCanvas";
inline constexpr const char* CenterInfoMsgCanvas = "UI/CenterInfoMsgCanvas";
inline constexpr const char* CommonRankCanvas = "UI/CommonRankCanvas";
inline constexpr const char* GameCloseCanvas = "UI/GameCloseCanvas";

}  // namespace CanvasTypeDefines
}  // namespace AssetsLobbyCoreApp::AssetsLobbyDefines
