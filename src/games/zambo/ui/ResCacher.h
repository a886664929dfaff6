#pragma once

#include "games/zambo/game/Records.h"
#include "games/zambo/ui/Panels.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/render/Texture.h"

namespace Zambo {

/// The scene's holder of the pictures that code chooses. An unknown card or pattern has none.
class ResCacher final : public SceneInstance<ResCacher> {
public:
    Ref<Sprite> SuitSprite(PokerSuitType suit) const;
    Ref<Sprite> RankSprite(PokerSuitType suit, int rank) const;
    Ref<Sprite> PatternSprite(std::optional<PokerResultType> pattern) const;

    void OnCreate() override { TakeInstance(); }

    std::vector<Ref<Sprite>> PokerNumberSprites;  ///< Two to ace in black, then in red.
    std::vector<Ref<Sprite>> PokerSuitSprites;    ///< In the order of `PokerSuitType`.
    std::vector<Ref<Sprite>> PokerTypeSprites;    ///< In the order of `PokerResultType`.
    Ref<Texture> DefaultPortraitTexture;

    KILN_FIELDS(ResCacher, Component, PokerNumberSprites, PokerSuitSprites, PokerTypeSprites, DefaultPortraitTexture)
};

}  // namespace Zambo
