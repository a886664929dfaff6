#pragma once

#include "games/quillon/view/SubPopupBaseView.h"

namespace QuillonApp {

/// A shop that the economy bar opens, on the start page or inside a level.
class CurrencyShop : public SubPopupBaseView {
public:
    /// Restores the bar. After a level that is over it also leaves for the start page.
    void Close(bool isClickX = false, bool isClearAll = false) override;

protected:
    /// Whether closing leads straight back to the level.
    virtual bool IsOverLevel() const;
};

}  // namespace QuillonApp
