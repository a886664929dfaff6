/*
 * Edits one line of UTF-8 text and shows the part of it that fits around the caret. Events change
 * the text and the caret, then call Show, which scrolls, fills the label and places the caret bar.
 * The caret and shownStart are byte offsets into the whole text, while the label holds just the
 * visible part, so positions are converted by shownStart. Typing is taken from the input events
 * while the field is focused, and OnDeselect reports the end of the editing.
 */
#include "platform/engine/canvas/InputField.h"

#include <algorithm>
#include <cmath>

#include "platform/base/FrameLoop.h"
#include "platform/engine/input/EventSystem.h"
#include "platform/engine/input/Input.h"

namespace Kiln {
namespace {

constexpr float kLabelInset = 20;
constexpr float kHintAlpha = 0.4f;
constexpr float kCaretWidth = 3;
constexpr Seconds kBlinkPeriod = 1;

bool IsInsideCharacter(const std::string& text, std::size_t offset) {
    // Continuation bytes have the form 10xxxxxx. In "é", stored as C3 A9, offset 1 is inside the
    // character, so a caret must not stop there.
    return offset < text.size() && (static_cast<unsigned char>(text[offset]) & 0xC0) == 0x80;
}

std::size_t NextCharacter(const std::string& text, std::size_t offset) {
    // At the end of the text the offset stays, so callers may step without a test.
    if (offset < text.size()) ++offset;
    while (IsInsideCharacter(text, offset)) ++offset;
    return offset;
}

std::size_t PreviousCharacter(const std::string& text, std::size_t offset) {
    if (offset > 0) --offset;
    while (offset > 0 && IsInsideCharacter(text, offset)) --offset;
    return offset;
}

std::string OneLine(std::string_view text) {
    std::string line = Utf::Sanitize(text);
    // Drops line breaks, tabs and other control bytes. The unsigned parameter matters: as signed
    // values, the bytes of multi-byte characters would be negative and would be dropped too.
    std::erase_if(line, [](unsigned char byte) { return byte < ' '; });
    return line;
}

}  // namespace

void InputField::SetText(std::string value, bool notify) {
    value = OneLine(value);
    if (text == value) return;
    text = value;
    caret = text.size();
    shownStart = 0;
    Show();
    // Raises the local copy, so a listener that sets the text again does not change the string
    // being passed.
    if (notify) onValueChanged.Raise(value);
}

void InputField::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    // Asked after the base class has handled the press, so the caret moves only if the field has
    // the focus by then.
    if (!focused || !textComponent) return;
    const Ref<RectTransform> area = textComponent->GetRectTransform();
    if (const auto point = area->ScreenToLocal(eventData.position, eventData.pressEventCamera)) {
        // The text block measures from its upper left corner downward. In an area from -30 to 30,
        // a local y of 10 lies 20 below the top.
        const Vec2 inBox(point->x - area->GetRect().x, area->GetRect().Max().y - point->y);
        caret = std::min(shownStart + textComponent->Block().OffsetAt(inBox), text.size());
        Show();
    }
}

void InputField::OnSelect(BaseEventData&) {
    focused = IsInteractable();
    caret = text.size();
    Show();
}

void InputField::OnDeselect(BaseEventData&) {
    // A field that could not be edited, or that OnDisable has already released, reports no end of
    // editing.
    if (!std::exchange(focused, false)) return;
    Show();
    onEndEdit.Raise(std::string(text));
}

void InputField::OnUpdateSelected(BaseEventData&) {
    for (const HostInputEvent& event : Input::Events()) {
        // Asked before each event, since a key or a listener may end the editing midway; the
        // remaining events are then ignored.
        if (!focused) return;
        if (event.kind == HostInputEvent::Kind::Text) Insert(event.text);
        if (event.kind == HostInputEvent::Kind::KeyDown) Press(event.key);
    }
    // Lit in the first half of each period: 0.3 s after the start it shows, at 0.7 s it does not.
    const bool lit = std::fmod(FrameTime::UnscaledNow() - blinkStart, kBlinkPeriod) < kBlinkPeriod / 2;
    if (caretImage) caretImage->SetEnabled(focused && lit);
}

void InputField::OnCreate() {
    Selectable::OnCreate();
    FindPart(textComponent, "Text");
    FindPart(placeholder, "Placeholder");
    if (!textComponent) textComponent = MakeLabel("Text", textColor);
    if (!placeholder && !hint.empty()) {
        placeholder = MakeLabel("Placeholder", textColor.WithAlpha(kHintAlpha));
        placeholder->SetText(hint);
    }
    textComponent->SetAlign(TextAlign::Left);
    textComponent->SetWrap(false);
    // Typed markup has to appear as it was typed, and the offsets must match the characters shown.
    textComponent->SetRichText(false);
    textComponent->SetOverflow(TextOverflow::Overflow);
    if (!caretImage) {
        // A child of the text area, so that positions from the text block can be used for it
        // directly.
        caretImage = RectTransform::Create("Caret", textComponent->GetTransform())->Host().AddComponent<Image>();
        caretImage->SetColor(textComponent->GetColor());
    }
    // The text may have been set before the parts existed; it is cleaned here and then shown for
    // the first time.
    text = OneLine(text);
    Show();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    // Focus is cleared before the selection is given up, so an OnDeselect that follows returns at
    // once and raises no onEndEdit.
    if (!std::exchange(focused, false)) return;
    if (caretImage) caretImage->SetEnabled(false);
    if (EventSystem::Selected() == GetSceneObject()) EventSystem::SetSelected(nullptr);
}

Ref<Text> InputField::MakeLabel(std::string name, Color color) {
    const Ref<RectTransform> area = RectTransform::Create(std::move(name), GetTransform());
    area->Stretch({kLabelInset, 0});
    const Ref<Text> label = area->Host().AddComponent<Text>();
    label->SetFontSize(fontSize);
    label->SetColor(color);
    label->SetAlign(TextAlign::Left);
    return label;
}

void InputField::Insert(std::string_view typed) {
    const std::string added = OneLine(typed);
    // Input that held nothing but control characters, such as a lone line break, changes nothing
    // and raises no event.
    if (added.empty()) return;
    text.insert(caret, added);
    caret += added.size();
    Show();
    onValueChanged.Raise(std::string(text));
}

void InputField::Press(int key) {
    const std::size_t oldSize = text.size();
    // Both neighbours are taken before the text changes. In "aé" with the caret at 3, previous is
    // 1, so Backspace removes both bytes of "é". At either end the neighbour equals the caret and
    // nothing is erased.
    const std::size_t previous = PreviousCharacter(text, caret);
    const std::size_t next = NextCharacter(text, caret);
    switch (static_cast<KeyCode>(key)) {
        case KeyCode::LeftArrow: caret = previous; break;
        case KeyCode::RightArrow: caret = next; break;
        case KeyCode::Delete: text.erase(caret, next - caret); break;
        case KeyCode::Backspace:
            text.erase(previous, caret - previous);
            caret = previous;
            break;
        case KeyCode::Return:
        // Both keys just give up the selection; Escape does not bring the earlier text back.
        case KeyCode::Escape: return EventSystem::SetSelected(nullptr);
        default: return;
    }
    Show();
    if (text.size() != oldSize) onValueChanged.Raise(std::string(text));
}

void InputField::Show() {
    // Before OnCreate has made the parts there is nothing to show, but the text is already stored.
    if (!textComponent || !caretImage) return;
    if (placeholder) placeholder->Host().SetActive(text.empty());
    // Must come before the next line: it fills the label with the whole text to measure it, and
    // the visible part then replaces that.
    const std::size_t shownEnd = ScrollToCaret();
    textComponent->SetText(text.substr(shownStart, shownEnd - shownStart));
    caretImage->SetEnabled(focused);
    if (focused) PlaceCaret();
}

std::size_t InputField::ScrollToCaret() {
    textComponent->SetText(text);
    const TextBlock& whole = textComponent->Block();
    const float width = whole.Box().x;
    const auto xOf = [&](std::size_t offset) { return whole.CaretAt(offset).x; };

    // Keeps the earlier start while the text is too wide, so the view does not jump at each key; a
    // caret to its left pulls it back.
    shownStart = focused && xOf(text.size()) > width ? std::min(shownStart, caret) : 0;
    // With a width of 100, characters of 10 and the caret after the fifteenth, the start moves
    // from 0 to 5, where 150 - 50 fits.
    while (focused && shownStart < caret && xOf(caret) - xOf(shownStart) > width) {
        shownStart = NextCharacter(text, shownStart);
    }
    // Up to the caret the text fits by now, so growth starts there. Without focus it starts at 0
    // and shows the beginning of the text.
    std::size_t end = focused ? caret : 0;
    while (end < text.size() && xOf(NextCharacter(text, end)) - xOf(shownStart) <= width)
        end = NextCharacter(text, end);
    return end;
}

void InputField::PlaceCaret() {
    // The label must already hold the visible part, hence the shifted offset. It cannot be
    // negative, because ScrollToCaret does not move the start past the caret.
    const Rect place = textComponent->Block().CaretAt(caret - shownStart);
    const Ref<RectTransform> bar = caretImage->GetRectTransform();
    bar->SetAnchors({0, 1}, {0, 1});
    bar->SetSizeDelta({kCaretWidth, place.height});
    // Anchored to the upper left corner, where y points up, so the block's downward y is negated.
    bar->SetAnchoredPosition({place.x, -place.Center().y});
    // Restarts the blinking, so the caret is lit right after each edit or move.
    blinkStart = FrameTime::UnscaledNow();
}

}  // namespace Kiln
