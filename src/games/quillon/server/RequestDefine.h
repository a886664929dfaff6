/*
 * String constants for the paths under which the game's requests reach the server. The end of each
 * name tells the HTTP method, and it matters: reading and saving the user data share one path, so
 * only the method separates them.
 */
#pragma once

/// The paths of the game's API.
namespace QuillonApp::RequestDefine {

inline constexpr const char* UserData_Get = "/v2/api/game/user/data";
// Equal to `UserData_Get`; a change to one path usually has to be made to both.
inline constexpr const char* SaveUserData_Post = "/v2/api/game/user/data";
inline constexpr const char* Products_Get = "/v2/api/game/products";
// Singular, where the path of the product list is plural.
inline constexpr const char* BuyProduct_Post = "/v2/api/game/product";
inline constexpr const char* Ranklist_Get = "/v2/api/game/rank";
inline constexpr const char* PostcardDot_Get = "/v2/api/game/postcard/home";
inline constexpr const char* PostcardSeries_Get = "/v2/api/game/postcard/list";
inline constexpr const char* SeriesDetail_Get = "/v2/api/game/postcard/series";
inline constexpr const char* PostcardReceive_Get = "/v2/api/game/postcard/received";
inline constexpr const char* PostcardDetails_Get = "/v2/api/game/postcard/details";
inline constexpr const char* PostcardInfo_Get = "/v2/api/game/postcard/info";
inline constexpr const char* PostcardView_Post = "/v2/api/game/postcard/view";
inline constexpr const char* AttainPostcard_Post = "/v2/api/game/postcard/postcard";
inline constexpr const char* SendPostcard_Post = "/v2/api/game/postcard/send";
inline constexpr const char* GetSeriesAward_Post = "/v2/api/game/postcard/series/award";
inline constexpr const char* PostEnterFirstLevel_Post = "/v2/api/game/event/report";

}  // namespace QuillonApp::RequestDefine
