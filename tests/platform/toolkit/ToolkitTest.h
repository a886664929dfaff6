/*
 * Shows UI built from inline XML and lets a test choose when its shared picture arrives. Show
 * registers the package, puts the page under the root and keeps the sheet resource passed to its
 * callback; DeliverSheet then gives that resource a texture. Show has to come first, because
 * DeliverSheet dereferences the stored resource.
 */
#pragma once

#include "platform/engine/render/Texture.h"
#include "support/EngineTest.h"
#include "support/WithToolkit.h"

namespace Kiln {

/// Pages from inline XML, in a package with the pictures "red", "blue" and "flag" (both side by side) and the 200 x 100
/// component "cell".
class ToolkitTest : public Testing::WithToolkit<Testing::EngineTest> {
protected:
    Ref<UiComponent> Show(const std::string& content) {
        UiPackage::Add(R"(<package name="test" id="abcdefgh">
            <picture name="red" id="r1" texture="sheet" area="2 2 28 28"/>
            <picture name="blue" texture="sheet" area="34 2 28 28"/>
            <picture name="flag" texture="sheet" area="0 0 64 32"/>
            <button name="cell" size="200 100">
              <graph inset="4" radius="16" color="#fff"/><text name="title" inset="0" color="#000"/>
            </button>
            <component name="page" size="750 1624">)" +
                           content + "</component></package>",
                       [this](const std::shared_ptr<UiResource>& resource) { sheet = resource; });
        page = UiPackage::Create("ui://test/page").As<UiComponent>();
        UiRoot::Get()->AddChild(page);
        return page;
    }

    void DeliverSheet() {
        const Ref<Texture> texture = New<Texture>(64, 32);
        for (int y = 0; y < 32; ++y) {
            // The colour changes at x = 32, so "red" (x 2 to 29) and "blue" (x 34 to 61) each
            // cover one plain colour.
            for (int x = 0; x < 64; ++x) texture->SetPixel(x, y, x < 32 ? Color{1, 0, 0, 1} : Color{0, 0, 1, 1});
        }
        texture->Apply();
        sheet->SetAsset(texture);
    }

    Action Note(std::string what) {
        return [this, what] { notes.push_back(what); };
    }
    // Empties the list, so a call gives only the notes since the last.
    std::vector<std::string> TakeNotes() { return std::exchange(notes, {}); }

    Ref<UiComponent> page;
    std::shared_ptr<UiResource> sheet;
    std::vector<std::string> notes;
};

}  // namespace Kiln
