#pragma once

#include <string>

#include "framework/Framework.h"
#include "platform/engine/canvas/Canvas.h"
#include "platform/engine/canvas/GraphicRaycaster.h"

namespace KavriFramework {

/// Gives its object a sorting order of its own, through a canvas and a raycaster that end with this component.
class OverrideSortingCanvas final : public Component {
public:
    void SetData(std::string sortingName, int orderInLayer, bool enableClick = true);

    /// Shows the object at that order until `SetReOrderInLayer`.
    void SetDataByCanRe(int orderInLayer);
    void SetReOrderInLayer();

    /// Off: it is sorted with its parent again.
    void EnableCanvas(bool isEnable);

    void OnCreate() override { Init(); }
    void OnDestroy() override;

    std::string SortingName = "Default";
    int OrderInLayer = 0;
    int ReOrderInLayer = 0;

private:
    void Init();
    void Apply(int order);

    Ref<Canvas> _canvas;
    Ref<GraphicRaycaster> _graphicRaycaster;
    bool _isInit = false;

    KILN_FIELDS(OverrideSortingCanvas, Component, SortingName, OrderInLayer)
};

}  // namespace KavriFramework
