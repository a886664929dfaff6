#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

/// The records of the game's API. Member names are the keys on the wire.
namespace QuillonApp::RequestStruct {

struct HttpResourceData {
    std::string version;
    std::string url;        ///< A `UrlSet`, as JSON.
    std::string commonUrl;  ///< Of the stable config file.
};
BOOST_DESCRIBE_STRUCT(HttpResourceData, (), (version, url, commonUrl))

struct HttpUserDataResponse {
    std::string userData;  ///< A `UserData` or a `KeyItemsData`, as JSON, or empty.
    std::optional<HttpResourceData> resource;
};
BOOST_DESCRIBE_STRUCT(HttpUserDataResponse, (), (userData, resource))

struct HttpSaveDataRequest {
    std::string data;
    std::string game;
    std::optional<std::string> complete;  ///< An `HttpCompleteData`, as JSON.
};
BOOST_DESCRIBE_STRUCT(HttpSaveDataRequest, (), (data, game, complete))

struct HttpSaveDataResponse {};
BOOST_DESCRIBE_STRUCT(HttpSaveDataResponse, (), ())

/// The parameters of a request that names only the game.
struct HttpCommonRequest {
    std::string game;
};
BOOST_DESCRIBE_STRUCT(HttpCommonRequest, (), (game))

struct HttpSaveRankData {
    std::int64_t period = 0;  ///< The week's Monday, as yyyyMMdd.
    std::string type;
    std::int64_t total = 0;
    std::int64_t weekly = 0;
};
BOOST_DESCRIBE_STRUCT(HttpSaveRankData, (), (period, type, total, weekly))

struct HttpStageData {
    bool operator==(const HttpStageData&) const = default;

    std::int64_t id = 0;  ///< The level's number.
    std::int64_t styleId = 0;
    std::int64_t time = 0;  ///< Unix milliseconds.
};
BOOST_DESCRIBE_STRUCT(HttpStageData, (), (id, styleId, time))

struct HttpCompleteData {
    std::vector<HttpSaveRankData> ranks;
    std::vector<HttpStageData> stages;
};
BOOST_DESCRIBE_STRUCT(HttpCompleteData, (), (ranks, stages))

struct HttpProductListData {
    std::int64_t productId = 0;
    std::int64_t gold = 0;  ///< The price.
    std::int64_t num = 0;   ///< Acorns.
};
BOOST_DESCRIBE_STRUCT(HttpProductListData, (), (productId, gold, num))

struct HttpProductListResponse {
    std::vector<HttpProductListData> products;
    std::int64_t gold = 0;
};
BOOST_DESCRIBE_STRUCT(HttpProductListResponse, (), (products, gold))

struct HttpGoldResponse {
    std::int64_t gold = 0;  ///< After the purchase.
};
BOOST_DESCRIBE_STRUCT(HttpGoldResponse, (), (gold))

/// The server's record of a change of gold; this client sends none.
struct HttpGoldRequest {
    std::string game;
    std::int64_t gold = 0;
};
BOOST_DESCRIBE_STRUCT(HttpGoldRequest, (), (game, gold))

struct HttpCommonUserData {
    std::int64_t userId = 0;
    std::string nickname;
    std::string portrait;
    std::string gender;
    std::int64_t level = 0;
    std::int64_t vipExpires = 0;
    std::int64_t isDisplayVip = 0;
    std::int64_t yachtExpires = 0;
    std::int64_t yachtLevel = 0;
    std::int64_t isDisplayYacht = 0;
};
BOOST_DESCRIBE_STRUCT(HttpCommonUserData, (),
                      (userId, nickname, portrait, gender, level, vipExpires, isDisplayVip, yachtExpires, yachtLevel,
                       isDisplayYacht))

struct HttpRankData {
    std::int64_t lastUpdateTime = 0;
    std::vector<HttpCommonUserData> ranks;
    std::int64_t rankValue = 0;
};
BOOST_DESCRIBE_STRUCT(HttpRankData, (), (lastUpdateTime, ranks, rankValue))

struct HttpRankResponse {
    std::vector<HttpRankData> ranks;
};
BOOST_DESCRIBE_STRUCT(HttpRankResponse, (), (ranks))

/// The parameters of the rank list, which the lobby shows; the game asks for none.
struct HttpRankRequest {
    std::string game;
    std::string type;
    std::string range;
    std::string periodType;
};
BOOST_DESCRIBE_STRUCT(HttpRankRequest, (), (game, type, range, periodType))

/// The badges of the postcard button.
struct HttpPostcardDotResponse {
    std::int64_t received = 0;
    std::int64_t award = 0;  ///< Above 0: a series' gift can be claimed.
};
BOOST_DESCRIBE_STRUCT(HttpPostcardDotResponse, (), (received, award))

struct HttpSeriesListData {
    std::int64_t seriesId = 0;
    std::string name;
    std::string image;
    std::int64_t canPost = 0;
    std::int64_t unlockNumber = 0;
    std::int64_t number = 0;
    std::int64_t rewardReceive = 0;
    std::string awards;  ///< For `LevelConfigHelper::GetItemsDictionaryByString`.
};
BOOST_DESCRIBE_STRUCT(HttpSeriesListData, (),
                      (seriesId, name, image, canPost, unlockNumber, number, rewardReceive, awards))

struct HttpPostcardSeriesResponse {
    std::int64_t total = 0;
    std::int64_t unlock = 0;
    std::int64_t received = 0;
    std::vector<HttpSeriesListData> list;
};
BOOST_DESCRIBE_STRUCT(HttpPostcardSeriesResponse, (), (total, unlock, received, list))

struct HttpSeriesDetailData {
    std::int64_t postcardId = 0;
    std::int64_t canPost = 0;
    std::string thumbnail;
    std::int64_t number = 0;
    std::string name;
};
BOOST_DESCRIBE_STRUCT(HttpSeriesDetailData, (), (postcardId, canPost, thumbnail, number, name))

struct HttpSeriesDetailResponse {
    std::int64_t collectNumber = 0;
    std::string collectDisc;
    std::vector<HttpSeriesDetailData> list;
};
BOOST_DESCRIBE_STRUCT(HttpSeriesDetailResponse, (), (collectNumber, collectDisc, list))

struct HttpSeriesDetailRequest {
    std::string game;
    std::int64_t seriesId = 0;
};
BOOST_DESCRIBE_STRUCT(HttpSeriesDetailRequest, (), (game, seriesId))

struct HttpBeatData {
    std::string snippetUrl;
    std::string musicBegins;
    std::string musicEnd;
};
BOOST_DESCRIBE_STRUCT(HttpBeatData, (), (snippetUrl, musicBegins, musicEnd))

struct HttpReceivedData {
    std::int64_t id = 0;  ///< Of this copy.
    std::int64_t postcardId = 0;
    std::int64_t status = 0;
    std::string thumbnail;
    std::optional<HttpCommonUserData> user;  ///< The sender.
    std::int64_t receiveTime = 0;            ///< Unix milliseconds.
    std::optional<HttpBeatData> beat;
};
BOOST_DESCRIBE_STRUCT(HttpReceivedData, (), (id, postcardId, status, thumbnail, user, receiveTime, beat))

struct HttpPostcardReceivedResponse {
    std::int64_t total = 0;
    std::int64_t unlock = 0;
    std::int64_t received = 0;
    std::vector<HttpReceivedData> list;
};
BOOST_DESCRIBE_STRUCT(HttpPostcardReceivedResponse, (), (total, unlock, received, list))

struct HttpReceivedRequest {
    std::string game;
    std::int64_t lastId = 0;  ///< The last one already shown, or 0 for the first page.
};
BOOST_DESCRIBE_STRUCT(HttpReceivedRequest, (), (game, lastId))

struct HttpPostInfoData {
    std::optional<HttpCommonUserData> user;
    std::int64_t time = 0;  ///< Unix milliseconds.
    std::string city;
    std::string weather;
};
BOOST_DESCRIBE_STRUCT(HttpPostInfoData, (), (user, time, city, weather))

struct HttpDetailsData {
    std::int64_t id = 0;
    std::int64_t templateId = 0;
    std::string postcardPic;
    std::string lyricTxt;
    std::int64_t status = 0;
    std::optional<HttpPostInfoData> postInfo;
    std::string awards;
};
BOOST_DESCRIBE_STRUCT(HttpDetailsData, (), (id, templateId, postcardPic, lyricTxt, status, postInfo, awards))

struct HttpPostcardDetailsResponse {
    std::vector<HttpDetailsData> list;
};
BOOST_DESCRIBE_STRUCT(HttpPostcardDetailsResponse, (), (list))

struct HttpDetailsRequest {
    std::string game;
    std::int64_t postcardId = 0;
    std::optional<std::int64_t> id;  ///< Names one copy; without it, every copy that the player holds.
};
BOOST_DESCRIBE_STRUCT(HttpDetailsRequest, (), (game, postcardId, id))

struct HttpPostcardInfoResponse {
    std::int64_t id = 0;
    std::string postcardPic;
    std::int64_t templateId = 0;
    std::string lyricTxt;
    std::optional<HttpBeatData> beat;
};
BOOST_DESCRIBE_STRUCT(HttpPostcardInfoResponse, (), (id, postcardPic, templateId, lyricTxt, beat))

struct HttpPostcardInfoRequest {
    std::string game;
    std::int64_t postcardId = 0;
};
BOOST_DESCRIBE_STRUCT(HttpPostcardInfoRequest, (), (game, postcardId))

struct HttpPostcardViewResponse {};
BOOST_DESCRIBE_STRUCT(HttpPostcardViewResponse, (), ())

struct HttpViewPostcardRequest {
    std::string game;
    std::int64_t id = 0;  ///< Of the received copy.
};
BOOST_DESCRIBE_STRUCT(HttpViewPostcardRequest, (), (game, id))

struct HttpAttainPostcardResponse {
    std::int64_t id = 0;  ///< Of the won copy.
};
BOOST_DESCRIBE_STRUCT(HttpAttainPostcardResponse, (), (id))

struct HttpAttainPostcardRequest {
    std::string game;
    std::int64_t postcardId = 0;
};
BOOST_DESCRIBE_STRUCT(HttpAttainPostcardRequest, (), (game, postcardId))

/// The server's record of a card given to a friend; the host sends it, not this client.
struct HttpSendPostcardRequest {
    std::string game;
    std::int64_t id = 0;
    std::int64_t userId = 0;
};
BOOST_DESCRIBE_STRUCT(HttpSendPostcardRequest, (), (game, id, userId))

struct HttpGetSeriesAwardResponse {};
BOOST_DESCRIBE_STRUCT(HttpGetSeriesAwardResponse, (), ())

struct HttpGetSeriesAwardRequest {
    std::string game;
    std::int64_t seriesId = 0;
};
BOOST_DESCRIBE_STRUCT(HttpGetSeriesAwardRequest, (), (game, seriesId))

}  // namespace QuillonApp::RequestStruct
