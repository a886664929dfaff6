/*
 * Cuts a text file into numbered batches of lines, makes a button for each and lists a batch when
 * its button is clicked. OnFirstFrame fills lineDictionary before the buttons are made, and a
 * button carries only its batch number, with which the click handler looks the lines up again.
 */
#include "demos/tools/NicknameCharTest.h"

#include <fmt/format.h>

#include "framework/extensions/MethodExtension.h"
#include "framework/ui/EventButtonListener.h"
#include "platform/base/Log.h"
#include "platform/base/Strings.h"

namespace KilnDemos {

void NicknameCharTest::OnFirstFrame() {
    if (!TestTextAsset) return Log::Error("NicknameCharTest has no text file assigned.");
    ProcessFileContent(TestTextAsset->Text());
    PrintDictionaryContents();
    for (const auto& [batch, lines] : lineDictionary) AddButton(batch, lines.size());
}

void NicknameCharTest::ProcessFileContent(std::string_view content) {
    lineDictionary.clear();
    int index = 0;
    for (std::string& line : Strings::Split(Strings::ReplaceAll(content, "\r\n", "\n"), '\n')) {
        lineDictionary[index++ / std::max(1, EachLineNum)].push_back(std::move(line));
    }
}

void NicknameCharTest::PrintDictionaryContents() const {
    for (const auto& [batch, lines] : lineDictionary)
        Log::Info(fmt::format("Batch {} contains {} lines.", batch, lines.size()));
}

void NicknameCharTest::AddButton(int batch, std::size_t lineCount) {
    const Ref<Button> button = MethodExtension::CopyTargetComponent(buttonTemplate);
    button->GetComponentInChildren<Text>()->SetText(fmt::format("第{}组\n<size=20>{}条</size>", batch, lineCount));
    EventButtonListener::Get(button->GetSceneObject())
        ->SetEventHandle(EnumTouchEventType::OnClick, {this, &NicknameCharTest::OnButtonClickCallBack}, {batch});
}

void NicknameCharTest::OnButtonClickCallBack(const Ref<SceneObject>& /*listener*/, TouchHandleData& /*eventdata*/,
                                             const TouchParams& paramsdata) {
    std::string text;
    int number = 0;
    // AddButton passes the number as an int, and any_cast throws for any other type; at() throws
    // if a later ProcessFileContent left no such batch.
    for (const std::string& line : lineDictionary.at(std::any_cast<int>(paramsdata.at(0)))) {
        text += fmt::format("{}号:\u3000\u3000{}\n", ++number, line);
    }
    resultLabel->SetText(std::move(text));
}

}  // namespace KilnDemos
