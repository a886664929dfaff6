#pragma once

#include <optional>
#include <vector>

#include "lobby/Namespaces.h"
#include "lobby/rank/RankData.h"
#include "platform/engine/canvas/Image.h"
#include "platform/engine/canvas/RawImage.h"
#include "platform/engine/canvas/Text.h"

namespace AssetsLobbyCoreApp {

class CommonRankCanvas;
class RankListPage;

/// One player's line. It finds its parts by name, and a tap on its button shows the player's profile in the host.
class RankRow : public UIBehaviour {
public:
    const std::optional<RankData>& Data() const { return data; }
    void SendUserDataToApp();
    /// The size in pixels at which it draws a portrait.
    PictureSize PortraitSize();

    void OnCreate() override;

protected:
    /// The places that have a medal show that in place of their number.
    void Show(const RankData& entry, int place, const std::vector<Ref<Sprite>>& medals, const Ref<Texture>& portrait);

    Ref<Text> Text_RankNum;

private:
    void FindParts();

    Ref<Image> Image_Order;
    Ref<RawImage> Image_portrait;
    Ref<Text> TextLabel_Name;
    Ref<Text> Text_Desc;
    Ref<Text> Text_Num;
    std::optional<RankData> data;
};

/// A row of a list. Its place is its position there, whatever the entry says.
class RankItem final : public RankRow {
public:
    void SetData(int index);

private:
    Ref<RankListPage> m_commonRank;
};

/// The player's own row.
class RankItemSelf final : public RankRow {
public:
    void SetData(const RankData& entry, CommonRankCanvas& rankCanvas);

    void OnCreate() override;

private:
    Ref<Text> Text_NoInRank;
    std::vector<Ref<Sprite>> Medals;

    KILN_FIELDS(RankItemSelf, Component, Medals)
};

}  // namespace AssetsLobbyCoreApp
