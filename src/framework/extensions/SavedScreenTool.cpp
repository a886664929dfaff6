#include "framework/extensions/SavedScreenTool.h"

#include "framework/extensions/BuildPath.h"
#include "platform/base/Files.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/render/Bitmap.h"
#include "platform/engine/render/Graphics.h"

namespace KavriFramework {

void SavedScreenTool::OnFrame() {
    if (Input::GetKeyDown(KeyCode::F1)) StartRoutine(UploadPNG());
}

Task<> SavedScreenTool::UploadPNG() {
    co_await EndOfFrame();
    const std::string png = EncodePng(Graphics::CaptureScreen(), false);
    Files::Write(BuildPath::DataFolder() + "/onPcSavedScreen.png", png);
    Files::Write(BuildPath::PersistentFolder() + "/onMobileSavedScreen.png", png);
}

}  // namespace KavriFramework
