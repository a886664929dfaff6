/*
 * Turns a request for a postcard page or guide into a load of its UI component, followed by a call
 * of that page's Show. Open holds this shared path; the public methods supply the page type, the
 * package and component names and the arguments.
 */
#include "games/quillon/postcards/PostcardManager.h"

#include "framework/extensions/DebugManager.h"
#include "games/quillon/postcards/PostcardBaseGuide.h"
#include "games/quillon/postcards/PostcardDetailPage.h"
#include "games/quillon/postcards/PostcardHomePage.h"
#include "games/quillon/postcards/PostcardSeriesDetailComp.h"

namespace QuillonApp {
namespace {

template <class Page, class... Args>
void Open(const std::string& package, const std::string& component, Args&&... args) {
    // Show runs only when LoadPage returned a page, so a failed load ends here and the caller is
    // not told. Forwarding lets an argument that was moved in reach Show without a copy on the
    // way.
    if (const Ref<Page> page = ViewManager::LoadPage<Page>(package, component)) page->Show(std::forward<Args>(args)...);
}

}  // namespace

void PostcardManager::OpenPostcardHomePage(std::int64_t postcardId) {
    Open<PostcardHomePage>("postcard", "postcard_main", postcardId);
}

void PostcardManager::OpenPostcardDetailBoard(PostcardDetailPageData data) {
    // With no cards even the default enterIdx of 0 would name none, so the check comes before any
    // page is loaded.
    if (data.detailsData.list.empty())
        return DebugManager::Log(fmt::format("The details of postcard {} hold no card", data.postcardId));
    Open<PostcardDetailPage>("postcard", "postcardDetailPage", std::move(data));
}

void PostcardManager::OpenPostcardCollectiveBoard(std::int64_t seriesId, const std::string& seriesName) {
    Open<PostcardSeriesDetailComp>("postcard", "seriesDetailComp", seriesId, seriesName);
}

void PostcardManager::OpenPostcardHomePageGuide(const PostcardBaseGuideData& data) {
    Open<PostcardHomePageGuide>("guide", "postcard_unlock_guide", data);
}

void PostcardManager::OpenPostcardClickGuide(const PostcardBaseGuideData& data) {
    Open<PostcardClickGuide>("guide", "postcard_click_guide", data);
}

void PostcardManager::OpenPostcardSendGuide(const PostcardBaseGuideData& data) {
    Open<PostcardSendGuide>("guide", "postcard_send_guide", data);
}

// A guide value other than these three opens nothing.
void PostcardManager::DoPostcardGuide(PostcardGuideType guide, const PostcardBaseGuideData& data) {
    if (guide == PostcardGuideType::Unlock) OpenPostcardHomePageGuide(data);
    if (guide == PostcardGuideType::Click) OpenPostcardClickGuide(data);
    if (guide == PostcardGuideType::Send) OpenPostcardSendGuide(data);
}

}  // namespace QuillonApp
