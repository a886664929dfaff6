#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "games/quillon/server/RequestStruct.h"
#include "games/quillon/view/MonoSingle.h"
#include "games/quillon/view/ScreenEvents.h"

namespace QuillonApp {

/// Positions are UI-root coordinates.
struct PostcardBaseGuideData {
    Vec3 holePos{0};  ///< The hole's centre.
    Vec3 tipPos{0};
    std::string tipStr;
};

struct PostcardDetailPageData {
    bool isSeries = false;
    std::int64_t postcardId = 0;  ///< In series mode.
    int enterIdx = 0;             ///< The card that is in front at first.
    RequestStruct::HttpPostcardDetailsResponse detailsData;
    /// In receive mode. Shared with the list, which so learns that the card has been seen.
    std::shared_ptr<RequestStruct::HttpReceivedData> receiveData;
};

/// Opens the postcard pages and guides, each in front of everything else.
class PostcardManager final : public MonoSingle<PostcardManager> {
public:
    /// Above 0, it opens on the received cards.
    void OpenPostcardHomePage(std::int64_t postcardId);
    /// Data without a card is logged, and opens nothing.
    void OpenPostcardDetailBoard(PostcardDetailPageData data);
    void OpenPostcardCollectiveBoard(std::int64_t seriesId, const std::string& seriesName);

    void OpenPostcardHomePageGuide(const PostcardBaseGuideData& data);
    void OpenPostcardClickGuide(const PostcardBaseGuideData& data);
    void OpenPostcardSendGuide(const PostcardBaseGuideData& data);
    void DoPostcardGuide(PostcardGuideType guide, const PostcardBaseGuideData& data);
};

}  // namespace QuillonApp
