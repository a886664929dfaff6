#pragma once

#include <climits>
#include <vector>

#include "lobby/Namespaces.h"
#include "platform/engine/canvas/Layout.h"
#include "platform/engine/canvas/RectTransform.h"
#include "platform/engine/canvas/Scrollbar.h"
#include "platform/engine/input/EventHandlers.h"

namespace AssetsLobbyCoreApp {

/// Scrolls a long list of equally sized items along one axis with only a viewport's worth of item objects, which are
/// cloned from a template and handed to `onItemRender` whenever they stand for another index. It builds itself two
/// frames after its viewport has a size. Main thread only.
class UIScrollView final : public LayoutController,
                           public IInitializePotentialDragHandler,
                           public IBeginDragHandler,
                           public IDragHandler,
                           public IEndDragHandler,
                           public IScrollHandler {
public:
    /// The values are the axes' indices.
    enum class MotionType { Horizontal = 0, Vertical = 1 };
    BOOST_DESCRIBE_NESTED_ENUM(MotionType, Horizontal, Vertical)
    enum class MovementType { Unrestricted, Elastic, Clamped };
    BOOST_DESCRIBE_NESTED_ENUM(MovementType, Unrestricted, Elastic, Clamped)
    enum class ScrollbarVisibility { Permanent, AutoHide, AutoHideAndExpandViewport };
    BOOST_DESCRIBE_NESTED_ENUM(ScrollbarVisibility, Permanent, AutoHide, AutoHideAndExpandViewport)

    /// For `ScrollTo`, the nearest line; in an `ItemInfo`, never used.
    static constexpr int kNoIndex = INT_MAX;

    /// In a layout: "threshold duration".
    struct AttachSnap {
        float VelocityThreshold = 0.5F;  ///< Units a second.
        float Duration = 0.3F;           ///< Seconds.
    };

    /// One item object of the pool.
    struct ItemInfo {
        void UpdateIndex(int slot, int count);

        Ref<RectTransform> transform;
        int virtualIndex = kNoIndex;  ///< Its slot in the endless sequence.
        int actualIndex = kNoIndex;   ///< The data index.
        bool active = false;
        bool renderable = false;
    };

    using ScrollPositionEvent = Event<void(Vec2 normalizedPosition)>;
    using ScrollRenderEvent = Event<void(int index, const Ref<RectTransform>& item)>;

    int NumItems() const { return numItems; }
    void SetNumItems(int count);

    const Ref<RectTransform>& Template() const { return itemTemplate; }

    /// Destroys every item object, and takes the item size from the new template.
    void SetTemplate(Ref<RectTransform> rect);

    bool IsLooping() const { return loop; }
    void SetLoop(bool isLoop);

    const Ref<RectTransform>& Viewport() const { return viewport; }
    void SetViewport(const Ref<RectTransform>& rect);
    void SetScrollbar(MotionType direction, const Ref<Scrollbar>& bar,
                      ScrollbarVisibility visibility = ScrollbarVisibility::Permanent, float spacing = 0);

    /// Fills every item in view again.
    void RefreshList() { UpdatePosition(true); }
    void UpdatePosition(bool forceRender);

    /// Builds the pool afresh, at the end of the frame.
    void ResetList();

    void ScrollTo(int index, float duration);
    void BackTop() { ScrollTo(0, 0); }
    void StopMovement() { velocity = {}; }

    /// 0 shows the content's left or bottom end, 1 its right or top end.
    Vec2 NormalizedPosition();
    void SetNormalizedPosition(Vec2 value);
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPositionOn(0, value); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPositionOn(1, value); }

    /// In order of creation.
    const std::vector<ItemInfo>& VirtualItems() const { return m_VirtualItems; }

    /// The line last found to be the first in view.
    int PresentIndex() const { return presentIndex; }

    /// A fill callback that replaces the one set before, for users who want no listener of their own.
    void SetAcOnItemRander(ScrollRenderEvent::Listener action) { AcOnItemRander = std::move(action); }

    /// The first is called whenever a drag begins. The second is only kept.
    void SetAdsorbentFinshed(Action startDrage, Delegate<void(const Ref<RectTransform>&)> finshedAdsorbent);

    float GetViewSize() const;

    /// Item size plus space on axis 0 or 1, or on the scroll axis for -1. Throws `std::out_of_range` for another.
    float GetCellSize(int axis = -1) const;

    /// `index` wrapped into 0 to `length` - 1; 0 for an empty list.
    static int GetLoopPosition(int index, int length);
    static float EaseInOutCubic(float start, float end, float t);
    bool IsActive() const { return IsActiveAndEnabled() && content; }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;
    void ApplyLayout() override;
    void OnLayoutComplete() override;
    void OnEnable() override;
    void OnFirstFrame() override;
    void OnLateFrame() override;
    void OnDisable() override;

    Ref<RectTransform> content;
    MotionType motionType = MotionType::Vertical;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1F;  ///< Seconds in which it springs back.
    bool inertia = true;
    float decelerationRate = 0.135F;  ///< What is left of the velocity after a second.
    float scrollSensitivity = 1;      ///< Units a wheel step.
    Padding margin;
    int fixedCount = 1;  ///< Items in a line, across the scroll axis.
    Vec2 itemSize{};
    Vec2 space{};
    bool autoAttach = false;  ///< Snaps to the nearest line when movement ends.
    AttachSnap attachSnap;

    /// Scales each item by its distance from the view's centre, in view sizes, along these (distance, scale) keys.
    bool scaleCurve = false;
    std::vector<Vec2> scaleAnimation{{0, 1}, {1, 0.5F}};

    Vec2 velocity{};  ///< Units a second.

    ScrollPositionEvent onValueChanged;
    ScrollPositionEvent OnItemScrollDone;  ///< A movement has come to rest.
    ScrollRenderEvent onItemRender;        ///< Raised in pool order, not in order of index.

private:
    struct AutoScrollState {
        bool Enable = false;
        float Duration = 0;
        Seconds StartTime = 0;
        Vec2 EndScrollPosition{};
    };

    /// The settings of one axis's scroll bar.
    struct Bar {
        Ref<Scrollbar>& widget;
        ScrollbarVisibility& visibility;
        float& spacing;
    };

    int Axis() const { return static_cast<int>(motionType); }
    bool IsVertical() const { return motionType == MotionType::Vertical; }
    float LeadingMargin() const { return IsVertical() ? margin.top : margin.left; }
    bool IsReady() const { return m_HasInit && content && itemTemplate && viewport; }
    bool Accepts(const PointerEventData& eventData) const;

    // The pool (UIScrollView.cpp).
    Task<> RebuildList();
    void GrowPool(int wanted);
    void ResizeContent();
    int GetLoopIndex(float offset);
    void AssignSlots(int start, int end, bool forceRender);
    Vec2 SlotPosition(int line, int column) const;
    void ShowAndFillItems();
    void OnItemRander(int index, const Ref<RectTransform>& item) { AcOnItemRander(index, item); }
    void ScaleItems();
    Vec2 CalculateClosestPosition(int target);
    int GetClosestLoopIndex(int index) const;

    // Movement and scroll bars (UIScrollViewMotion.cpp).
    void StepSnap();
    void Coast(Vec2 offset, float deltaTime);
    bool ReportChange(Vec2 offset);
    void ReportRest();
    void RememberPlace();
    void SetContentAnchoredPosition(Vec2 position);
    void SetNormalizedPositionOn(int axis, float value);
    void EnsureLayoutHasRebuilt() const;
    void UpdateBounds();
    Vec2 CalculateOffset(Vec2 delta) const;
    bool NeedsScrolling(int axis) const;
    Bar BarOf(int axis);
    Delegate<void(float)> BarListener(int axis);
    void ListenToBars(bool listen);
    float ExpansionRoom(int axis);
    void UpdateScrollbars(Vec2 offset);
    void UpdateScrollbarVisibility();

    Ref<RectTransform> viewport;  ///< By default the child "Viewport", or else its own rectangle.
    Ref<RectTransform> itemTemplate;
    int numItems = 0;
    bool loop = false;
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    ScrollbarVisibility horizontalScrollbarVisibility = ScrollbarVisibility::Permanent;
    ScrollbarVisibility verticalScrollbarVisibility = ScrollbarVisibility::Permanent;
    float horizontalScrollbarSpacing = 0;
    float verticalScrollbarSpacing = 0;

    ScrollRenderEvent::Listener AcOnItemRander;
    Action beginDrage;
    Delegate<void(const Ref<RectTransform>&)> adsorbentFinshed;

    Routine building;
    bool m_HasInit = false;
    int m_MaxInit = 0;  ///< The most item objects that can be in view.
    int m_CurLine = 0;
    int presentIndex = 0;
    std::vector<ItemInfo> m_VirtualItems;
    std::vector<ItemInfo*> passContains;  ///< By slot in view; kept only to spare allocations.
    std::vector<ItemInfo*> passPool;      ///< Likewise, the free items.

    bool m_HasRebuiltLayout = false;
    bool m_Dragging = false;
    Vec2 m_PointerStartLocalCursor{};
    Vec2 m_ContentStartPosition{};
    Rect m_ContentBounds;  ///< All bounds are in the viewport's space.
    Rect m_ViewBounds;
    Rect m_PrevContentBounds;
    Rect m_PrevViewBounds;
    Vec2 m_PrevPosition{};
    AutoScrollState autoScrollState;
    bool moveDone = false;
    Vec2 lastMovePos{1000};

    KILN_FIELDS(UIScrollView, Component, viewport, content, itemTemplate, numItems, motionType, movementType,
                elasticity, inertia, decelerationRate, scrollSensitivity, margin, fixedCount, itemSize, space, loop,
                autoAttach, attachSnap, scaleCurve, scaleAnimation, horizontalScrollbar, verticalScrollbar,
                horizontalScrollbarVisibility, verticalScrollbarVisibility, horizontalScrollbarSpacing,
                verticalScrollbarSpacing)
};

void ParseField(std::string_view text, UIScrollView::AttachSnap& value, ReferenceResolver& resolver);

}  // namespace AssetsLobbyCoreApp
