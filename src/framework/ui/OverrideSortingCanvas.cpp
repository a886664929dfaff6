/*
 * Adds a canvas and a raycaster to its host object and writes a sorting layer and order into that
 * canvas. The public calls run the one-time setup first, so they also work before creation has
 * run.
 */
#include "framework/ui/OverrideSortingCanvas.h"

namespace KavriFramework {

void OverrideSortingCanvas::SetData(std::string sortingName, int orderInLayer, bool enableClick) {
    Init();
    SortingName = std::move(sortingName);
    OrderInLayer = orderInLayer;
    Apply(OrderInLayer);
    if (_graphicRaycaster) _graphicRaycaster->SetEnabled(enableClick);
}

void OverrideSortingCanvas::SetDataByCanRe(int orderInLayer) {
    Init();
    // Saves the configured order, not the one on show. With `OrderInLayer` 5, a call with 100
    // shows 100, and `SetReOrderInLayer` brings back 5.
    ReOrderInLayer = OrderInLayer;
    Apply(orderInLayer);
}

void OverrideSortingCanvas::SetReOrderInLayer() {
    Init();
    Apply(ReOrderInLayer);
}

void OverrideSortingCanvas::EnableCanvas(bool isEnable) {
    Init();
    if (_canvas) _canvas->SetOverrideSorting(isEnable);
}

void OverrideSortingCanvas::OnDestroy() {
    Destroy(_graphicRaycaster);
    Destroy(_canvas);
}

void OverrideSortingCanvas::Init() {
    // The flag is set on the first call, so later calls leave the order on show alone.
    if (std::exchange(_isInit, true)) return;
    _canvas = Host().GetOrAddComponent<Canvas>();
    _graphicRaycaster = Host().GetOrAddComponent<GraphicRaycaster>();
    Apply(OrderInLayer);
}

void OverrideSortingCanvas::Apply(int order) {
    if (!_canvas) return;
    _canvas->SetOverrideSorting(true);
    _canvas->SetSortingLayerName(SortingName);
    _canvas->SetSortingOrder(order);
}

}  // namespace KavriFramework
