#pragma once

#include "games/quillon/postcards/PostcardCell.h"
#include "games/quillon/server/HttpReply.h"
#include "games/quillon/server/RequestStruct.h"

namespace QuillonApp {

/// One received postcard in its list. A tap opens it.
class CardReceiveButton final : public PostcardCell {
public:
    using Received = std::shared_ptr<RequestStruct::HttpReceivedData>;

    /// With `onlyRefreshPic` it keeps its data, and only asks for its pictures again.
    void SetBaseData(const Ref<UiComponent>& gCom, Received data, bool onlyRefreshPic);

private:
    void GetDetails();
    static void OnPostcardDetailHandler(const HttpReply& reply, const Received& tapped);

    Received receiveData;

    Ref<UiObject> LoadingAnim, isNewImage;
    Ref<UiComponent> LoadSuccess, portrait;
    Ref<UiText> nickname, date;
    Ref<UiImage> nicknamePic;
    UI_PARTS(LoadingAnim, isNewImage, LoadSuccess, portrait, nickname, date, nicknamePic)
};

}  // namespace QuillonApp
