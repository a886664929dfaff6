#pragma once

#include <memory>
#include <optional>

#include "games/quillon/server/RequestStruct.h"
#include "games/quillon/view/PageHelper.h"
#include "games/quillon/view/ScreenEvents.h"

namespace Kiln {
class AudioClip;
}

namespace QuillonApp {

/// The values of a card's `status`.
namespace PostcardStatus {
inline constexpr int kOwned = 0;  ///< Won, and still to be sent.
inline constexpr int kSent = 1;
inline constexpr int kUnseen = 2;  ///< Received.
inline constexpr int kSeen = 3;
}  // namespace PostcardStatus

/// Whom the card went to or came from; null while it has not been posted.
const RequestStruct::HttpCommonUserData* PostUserOf(const RequestStruct::HttpDetailsData& card);

/// The parts of one style of card: the component "cardStyle1" to "cardStyle3", or a card's child "card1" to "card3".
struct PostcardFace {
    PostcardFace() = default;
    explicit PostcardFace(const Ref<UiComponent>& card);

    /// Everything of the sender area but the portrait. The record must have a `PostUserOf`.
    void ShowPostInfo(const RequestStruct::HttpDetailsData& data, const std::string& dateText) const;
    /// What an unsent card shows in its sender area.
    void ShowPlaceholders() const;
    /// Without it, the lyric takes the sender area's place, so that the card has no empty band.
    void ShowSenderArea(bool isShown) const;

    Ref<UiImage> LoadSuccess;
    Ref<UiText> lyric;
    Ref<UiObject> userInfo;
    Ref<UiComponent> portrait;
    Ref<UiText> fromText;
    Ref<UiText> nickname;
    Ref<UiImage> nicknamePic;
    Ref<UiLoader> weather;
    Ref<UiText> city;
    Ref<UiText> date;
    Ref<UiTransition> info_show_anim;
    UI_PARTS(LoadSuccess, lyric, userInfo, portrait, fromText, nickname, nicknamePic, weather, city, date,
             info_show_anim)

private:
    Ref<UiController> sender;
};

/// Draws postcards into the card component that carries it. Each draw supersedes the one before, whose callback is then
/// not called any more.
class PostcardStyleControl final : public Component {
public:
    using LoadEnd = Delegate<void(bool isPictureLoaded)>;

    /// An unseen card with a `received` record plays its snippet and is unwrapped; both records then count as seen,
    /// and `loadEnd` runs a second time. A seen one whose snippet has not been heard (`UnheardSnippets`) asks for it
    /// anew and plays it, without the unwrapping.
    void SetDetailData(const Ref<UiComponent>& gCom, std::shared_ptr<RequestStruct::HttpDetailsData> data,
                       bool isPreview, std::shared_ptr<RequestStruct::HttpReceivedData> received, LoadEnd loadEnd);

    /// Fills one style of card, with no loading indicator, placeholders or sound.
    static void SetPostcardDetailData(const Ref<UiComponent>& card,
                                      const std::optional<RequestStruct::HttpDetailsData>& detailData);
    static RequestStruct::HttpDetailsData BuildDetailData(const RequestStruct::HttpPostcardInfoResponse& info);

    /// 1 to 3. Any other template id is logged, and gives 1.
    static int StyleOf(std::int64_t templateId);
    /// Shows only that style among the children "card1" to "card3", and gives it.
    static Ref<UiComponent> ShowVariant(const Ref<UiComponent>& cards, std::int64_t templateId);
    /// A filled card of the record's style, without a parent. The package "postcard" must be loaded.
    static Ref<UiComponent> CreateCard(const RequestStruct::HttpDetailsData& detailData);

    /// Ends an unwrapping at once.
    void SkipUnwrap();

    void OnEnable() override;
    void OnDisable() override;

private:
    bool ShowsUserInfo() const;
    void SetUserInfoVisible();
    void LoadPortrait();
    void OnRefreshPostcardPicture(const RefreshPostcardPicture& event);
    void OnPreviewPostcardInfoEvent(const PreviewPostcardInfoEvent& event);
    /// The card has a snippet, and the player has yet to hear it.
    bool IsSnippetOwed() const;
    void LoadSnippet(const std::string& url);
    void OnLoadPostcardPicAndAudio(const Ref<AudioClip>& clip);
    void OnPartLoaded();
    void LoadPictureResult();
    void DrawPostcardAnim();

    std::shared_ptr<RequestStruct::HttpDetailsData> basicData;
    std::shared_ptr<RequestStruct::HttpReceivedData> receiveData;
    LoadEnd loadedFinish;
    bool isPreview = false;
    bool isLoadPicSuc = false;
    bool hasSnippet = false;
    int downloadCount = 0;
    int drawNumber = 0;  ///< Tells the completions of the present draw from those of earlier ones.
    Ref<AudioClip> receiveAudio;

    PostcardFace face;
    Ref<UiObject> Loading;
    Ref<UiComponent> drawCom;
};

}  // namespace QuillonApp
