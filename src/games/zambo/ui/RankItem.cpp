/*
 * Fills one row of a winners' list; the parts are bound once, and each SetData overwrites name,
 * figure and picture, so a row can serve another winner.
 */
#include "games/zambo/ui/RankItem.h"

#include "framework/extensions/EncryptTool.h"
#include "games/zambo/game/ZamboHelper.h"
#include "games/zambo/ui/Portrait.h"

namespace Zambo {
namespace {

std::string DecodeNickname(const std::string& nickname) {
    try {
        return EncryptTool::GetBase64Decode(nickname);
    } catch (const std::invalid_argument&) {
        // A name that cannot be decoded costs only the name: the figure and the portrait are still
        // set.
        return {};
    }
}

}  // namespace

void RankItem::OnCreate() {
    BindPart(*this, Image_Portrait, "Image_Bg/Image_Mask/Image_Portrait");
    BindPart(*this, TextLabel_Name, "TextLabel_Name");
    BindPart(*this, Text_Kd, "Text_Kd");
}

void RankItem::SetData(const UserResult& userResult) {
    TextLabel_Name->SetText(DecodeNickname(userResult.user.nickname));
    Text_Kd->SetText(ZamboHelper::KdFormatStr(userResult.kd));
    Portrait::Of(*Image_Portrait)->Load(userResult.user.portrait);
}

}  // namespace Zambo
