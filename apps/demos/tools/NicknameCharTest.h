#pragma once

#include <map>

#include "demos/Namespaces.h"
#include "framework/ui/TouchHandle.h"
#include "platform/engine/assets/TextAsset.h"
#include "platform/engine/canvas/Button.h"
#include "platform/engine/canvas/Text.h"

namespace KilnDemos {

/// Shows a long list of nicknames a batch at a time, to see which characters the fonts lack.
class NicknameCharTest final : public Component {
public:
    void ProcessFileContent(std::string_view content);
    void PrintDictionaryContents() const;
    /// Parameter 0 is the batch's number.
    void OnButtonClickCallBack(const Ref<SceneObject>& listener, TouchHandleData& eventdata,
                               const TouchParams& paramsdata);

    void OnCreate() override { buttonTemplate->Host().SetActive(false); }
    void OnFirstFrame() override;

    Ref<TextAsset> TestTextAsset;
    int EachLineNum = 1000;

private:
    void AddButton(int batch, std::size_t lineCount);

    Ref<Button> buttonTemplate;
    Ref<Text> resultLabel;
    std::map<int, std::vector<std::string>> lineDictionary;

    KILN_FIELDS(NicknameCharTest, Component, TestTextAsset, EachLineNum, buttonTemplate, resultLabel)
};

}  // namespace KilnDemos
