#include "host/app/PhoneScreen.h"

#include <GLES3/gl3.h>
#include <backends/imgui_impl_opengl3.h>
#include <fmt/format.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <boost/interprocess/file_mapping.hpp>
#include <boost/interprocess/mapped_region.hpp>
#include <filesystem>

#include "host/app/LineBreaks.h"
#include "host/app/Wording.h"

namespace KilnHost {
namespace {

constexpr const char* kFontPath = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

/// The face of the font file whose regional forms the language writes.
int FaceFor(int language) {
    constexpr int kSimplified = 2, kTaiwan = 3, kHongKong = 4;
    switch (language) {
        case kTraditionalChinese: return kTaiwan;
        case kHongKongChinese: return kHongKong;
        default: return kSimplified;
    }
}

// In design pixels.
constexpr float kDesignWidth = 750;
constexpr float kTextSize = 44;
constexpr float kTitleSize = 64;
constexpr float kMargin = 48;
constexpr float kGap = 24;
constexpr float kButtonHeight = 92;
constexpr float kGameButtonHeight = 170;
constexpr float kCorner = 24;

constexpr ImU32 kInk = IM_COL32(14, 24, 45, 255);
constexpr ImU32 kCard = IM_COL32(26, 40, 70, 255);
constexpr ImU32 kQuiet = IM_COL32(45, 63, 102, 255);
constexpr ImU32 kEmber = IM_COL32(226, 110, 48, 255);
constexpr ImU32 kPressed = IM_COL32(176, 84, 36, 255);
constexpr ImU32 kShade = IM_COL32(0, 0, 0, 150);
constexpr ImU32 kFaintText = IM_COL32(160, 175, 205, 255);

constexpr ImGuiWindowFlags kFixed =
    ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings;

namespace Home {
constexpr Phrase kCardBetting{"纸牌押注", "紙牌押注", "Card betting", "紙牌落注"};
constexpr Phrase kLyricPuzzle{"歌词拼图", "歌詞拼圖", "Lyric puzzle", "歌詞拼圖"};
constexpr Phrase kModelViewer{"3D 模型", "3D 模型", "3D viewer", "3D 模型"};
constexpr Phrase kOpenPostcard{"打开好友寄来的明信片", "打開好友寄來的明信片", "Open a postcard from a friend",
                               "打開好友寄來的明信片"};
constexpr Phrase kUser{"用户", "使用者", "User", "用戶"};
constexpr Phrase kLanguage{"语言", "語言", "Language", "語言"};
constexpr Phrase kEscape{"按 Esc 离开游戏。", "按 Esc 離開遊戲。", "Esc leaves a game.", "按 Esc 離開遊戲。"};
constexpr const Phrase* kAll[] = {&kCardBetting, &kLyricPuzzle, &kModelViewer,    &kOpenPostcard,         &kUser,
                                  &kLanguage,    &kEscape,      &Words::kBalance, &Words::kBalanceUnknown};
}  // namespace Home

constexpr std::pair<const char*, const Phrase*> kGames[] = {
    {"Zambo", &Home::kCardBetting}, {"Quillon", &Home::kLyricPuzzle}, {"Orvik", &Home::kModelViewer}};
constexpr int kGreetingPostcard = 203;  ///< One that the sandbox gives every new user.
constexpr const char* kLanguages[] = {"简体", "繁體", "English", "香港"};

/// Empty when the font is not installed. Mapped, because little of its 19 MB is ever looked at.
boost::interprocess::mapped_region MapFontFile() {
    using namespace boost::interprocess;
    if (!std::filesystem::exists(kFontPath)) return {};
    return {file_mapping(kFontPath, read_only), read_only};
}

float Px(float designPixels) {
    return designPixels * ImGui::GetIO().DisplaySize.x / kDesignWidth;
}

void ApplyStyle(float scale) {
    ImGuiStyle style;
    style.WindowPadding = {kMargin, kMargin};
    style.ItemSpacing = {kGap, kGap};
    style.WindowRounding = style.FrameRounding = kCorner;
    style.WindowBorderSize = 0;
    style.ScaleAllSizes(scale);
    const std::pair<ImGuiCol, ImU32> colors[] = {{ImGuiCol_WindowBg, kCard},
                                                 {ImGuiCol_Button, kQuiet},
                                                 {ImGuiCol_ButtonHovered, kEmber},
                                                 {ImGuiCol_ButtonActive, kPressed},
                                                 {ImGuiCol_TextDisabled, kFaintText}};
    for (const auto& [role, color] : colors) style.Colors[role] = ImColor(color);
    ImGui::GetStyle() = style;
}

void Title(const std::string& text) {
    ImGui::PushFont(ImGui::GetIO().Fonts->Fonts.back());
    ImGui::TextWrapped("%s", text.c_str());
    ImGui::PopFont();
}

/// One of `across` equally wide buttons of a row.
bool Button(const std::string& label, int across = 1, bool isAccented = false, float height = kButtonHeight) {
    const float width = (ImGui::GetWindowWidth() - 2 * Px(kMargin) - (across - 1) * Px(kGap)) / across;
    ImGui::PushStyleColor(ImGuiCol_Button, isAccented ? kEmber : kQuiet);
    const bool pressed = ImGui::Button(label.c_str(), {width, Px(height)});
    ImGui::PopStyleColor();
    return pressed;
}

/// A window over the whole screen, behind the others unless it is brought to the front.
void BeginBackdrop(const char* name, ImU32 color) {
    ImGui::SetNextWindowPos({0, 0});
    ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, color);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0);
    ImGui::Begin(name, nullptr, kFixed | ImGuiWindowFlags_NoBringToFrontOnFocus);
    ImGui::PopStyleVar();
    ImGui::PopStyleColor();
}

/// Called inside its Begin and End. The pointer goes to the frontmost window under it.
void BringToFront() {
    ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
}

/// Unlike wrapped text, which would end a line at any dot of a host name.
void DrawAddress(const std::string& address) {
    const auto widthOf = [](std::string_view text) {
        return ImGui::CalcTextSize(text.data(), text.data() + text.size()).x;
    };
    const std::string lines =
        fmt::format("{}", fmt::join(BreakAddress(address, ImGui::GetContentRegionAvail().x, widthOf), "\n"));
    ImGui::TextUnformatted(lines.c_str());
}

/// Every text that a prompt shows.
std::string TextsOf(const Prompt& prompt) {
    std::string texts = prompt.title + prompt.message + prompt.acceptText + prompt.declineText;
    for (const Prompt::Choice& choice : prompt.choices) texts += choice.label;
    return texts + prompt.onlyCovered.value_or("");
}

}  // namespace

PhoneScreen::PhoneScreen(PhoneApp& app, Launch defaults, bool hasHome)
    : app(app), choice(std::move(defaults)), hasHome(hasHome) {
    for (char32_t ascii = ' '; ascii <= '~'; ++ascii) characters.insert(ascii);
    for (const char* language : kLanguages) LearnCharacters(language);
}

PhoneScreen::~PhoneScreen() {
    Release();
}

void PhoneScreen::Release() {
    if (!context) return;
    ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext(std::exchange(context, nullptr));
    scale = 0;
    face = -1;
}

std::string PhoneScreen::Appearance() const {
    const Prompt* prompt = app.GetOverlays().Front();
    const std::string toast = app.GetOverlays().Toast();
    if (!IsHomeShowing() && !IsPanelShowing() && !prompt && toast.empty()) return {};
    return fmt::format("{} {} {} {} {} {}|{}", IsHomeShowing(), IsPanelShowing(), choice.user, Language(),
                       app.Balance().value_or(-1), prompt ? TextsOf(*prompt) : "", toast);
}

bool PhoneScreen::NeedsRedraw() const {
    return Appearance() != drawnAppearance || !pointerStates.empty();
}

/// A press is decided by where it lands on what was last drawn: the screens may not yet have seen the pointer move
/// there, since they look at the pointer only when they draw.
bool PhoneScreen::Pointer(float x, float y, bool isDown) {
    if (isDown && !isPressed) {
        ownsPress = IsHomeShowing() || app.GetOverlays().Front() || (IsPanelShowing() && IsOnDrawnWindow(x, y));
    }
    const bool isTaken = ownsPress;
    isPressed = isDown;
    ownsPress = ownsPress && isDown;

    if (drawnAppearance.empty()) return isTaken;

    // A press and its release may come within one frame, but each needs a frame of its own, where it happened. Only a
    // move that changed nothing else gives way to the next.
    const PointerState state{x, y, ownsPress};
    const auto isHeldAsNow = [&](std::size_t fromEnd) {
        return pointerStates[pointerStates.size() - fromEnd].isDown == state.isDown;
    };
    if (pointerStates.size() > 1 && isHeldAsNow(1) && isHeldAsNow(2)) pointerStates.pop_back();
    pointerStates.push_back(state);
    return isTaken;
}

void PhoneScreen::Draw(int width, int height) {
    if (IsHomeShowing() && !wasHomeShowing) {
        app.SignIn(choice.user);
        app.RefreshBalance();
    }
    wasHomeShowing = IsHomeShowing();
    drawnAppearance = Appearance();
    if (drawnAppearance.empty()) {
        drawnAreas.clear();
        pointerStates.clear();
        return Release();
    }

    Prepare(static_cast<float>(width) / kDesignWidth);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = {static_cast<float>(width), static_cast<float>(height)};

    // A window finds its size in its first frame and shows in its second, so each picture takes two.
    for (int pass = 0; pass < 2; ++pass) {
        if (!pointerStates.empty()) {
            Invalidate();
            io.MousePos = {pointerStates.front().x, pointerStates.front().y};
            io.MouseDown[0] = pointerStates.front().isDown;
            pointerStates.pop_front();
        }
        ImGui_ImplOpenGL3_NewFrame();
        ImGui::NewFrame();
        if (IsHomeShowing()) DrawHome();
        if (IsPanelShowing()) DrawPanel();
        if (const Prompt* prompt = app.GetOverlays().Front()) DrawPrompt(*prompt);
        DrawToast(app.GetOverlays().Toast());
        ImGui::Render();
    }
    KeepDrawnAreas();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());

    // The back end is built for desktop GL, and asks an ES context for state that it does not have.
    while (glGetError() != GL_NO_ERROR) {
    }
}

bool PhoneScreen::IsOnDrawnWindow(float x, float y) const {
    return std::ranges::any_of(drawnAreas, [&](const Area& area) { return area.Contains(x, y); });
}

void PhoneScreen::KeepDrawnAreas() {
    drawnAreas.clear();
    for (const ImGuiWindow* window : context->Windows) {
        if (!window->Active || window->Hidden || window->IsFallbackWindow) continue;
        const ImRect rect = window->Rect();
        drawnAreas.push_back({rect.Min.x, rect.Min.y, rect.Max.x, rect.Max.y});
    }
}

void PhoneScreen::Prepare(float newScale) {
    if (!context) {
        context = ImGui::CreateContext();
        ImGui::GetIO().IniFilename = nullptr;
        if (!ImGui_ImplOpenGL3_Init("#version 300 es")) {
            ImGui::DestroyContext(std::exchange(context, nullptr));
            throw std::runtime_error("the host's screens need libGL.so.1");
        }
        ImGui_ImplOpenGL3_CreateDeviceObjects();
    }
    const bool hasNewCharacters = LearnCharacters(TextsShown());
    if (!hasNewCharacters && newScale == scale && FaceFor(Language()) == face) return;
    scale = newScale;
    face = FaceFor(Language());
    ApplyStyle(scale);
    BuildFont();
}

std::string PhoneScreen::TextsShown() const {
    const Prompt* prompt = app.GetOverlays().Front();
    std::string texts = app.GetOverlays().Toast() + (prompt ? TextsOf(*prompt) : "");
    if (prompt && prompt->showsBalance) {
        texts += Words::kBalance.In(Language());
        texts += Words::kBalanceUnknown.In(Language());
    }
    if (IsHomeShowing()) {
        for (const Phrase* phrase : Home::kAll) texts += phrase->In(choice.language);
    }
    if (IsPanelShowing()) texts += panels.at(app.CurrentLaunch().game).texts();
    return texts;
}

bool PhoneScreen::LearnCharacters(const std::string& text) {
    const std::size_t known = characters.size();
    for (const char* next = text.c_str(); *next;) {
        unsigned character = 0;
        next += ImTextCharFromUtf8(&character, next, nullptr);
        characters.insert(character);
    }
    return characters.size() > known;
}

/// The atlas holds only the characters met so far: all of Chinese would take seconds to draw.
void PhoneScreen::BuildFont() {
    std::vector<ImWchar> ranges;
    for (const char32_t character : characters) ranges.insert(ranges.end(), 2, static_cast<ImWchar>(character));
    ranges.push_back(0);

    const auto file = MapFontFile();
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    atlas.Clear();
    for (const float size : {kTextSize, kTitleSize}) {
        ImFontConfig config;
        config.SizePixels = size * scale;
        if (file.get_size() == 0) {
            atlas.AddFontDefault(&config);
            continue;
        }
        config.FontNo = face;
        atlas.AddFontFromMemoryTTF(file.get_address(), static_cast<int>(file.get_size()), config.SizePixels, &config,
                                   ranges.data());
        // Said beforehand, this would make the atlas take a copy.
        atlas.ConfigData.back().FontDataOwnedByAtlas = false;
    }
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
    atlas.ClearInputData();
    // The context has the texture, and the atlas is built again from its fonts when it changes.
    atlas.ClearTexData();
}

void PhoneScreen::DrawHome() {
    BeginBackdrop("home", kInk);
    ImGui::Dummy({0, Px(2 * kMargin)});
    Title("Kiln");
    DrawBalance();
    ImGui::Dummy({0, Px(kGap)});
    for (const auto& [game, description] : kGames) {
        if (Button(fmt::format("{}  -  {}", game, description->In(choice.language)), 1, true, kGameButtonHeight)) {
            app.Start({game, choice.user, choice.language});
        }
    }
    if (Button(Home::kOpenPostcard.In(choice.language))) app.OpenPostcard(kGreetingPostcard, choice);
    ImGui::Dummy({0, Px(kGap)});
    DrawPlayerSettings();
    ImGui::Dummy({0, Px(kGap)});
    ImGui::TextDisabled("%s", Home::kEscape.In(choice.language));
    ImGui::End();
}

void PhoneScreen::DrawPlayerSettings() {
    constexpr int kAcross = std::size(kLanguages);
    ImGui::TextDisabled("%s", Home::kUser.In(choice.language));
    for (int index = 0; index < kAcross; ++index) {
        const std::int64_t user = index == kAcross - 1 ? std::max<std::int64_t>(choice.user, kAcross) : index + 1;
        if (index > 0) ImGui::SameLine();
        if (Button(std::to_string(user), kAcross, user == choice.user)) {
            choice.user = user;
            app.SignIn(user);
            app.RefreshBalance();
        }
    }
    ImGui::TextDisabled("%s", Home::kLanguage.In(choice.language));
    for (int language = 0; language < kAcross; ++language) {
        if (language > 0) ImGui::SameLine();
        if (Button(kLanguages[language], kAcross, language == choice.language)) choice.language = language;
    }
}

void PhoneScreen::DrawBalance() const {
    const std::optional<std::int64_t> balance = app.Balance();
    const std::string text =
        balance ? Say(Language(), Words::kBalance, *balance) : Say(Language(), Words::kBalanceUnknown);
    ImGui::TextDisabled("%s", text.c_str());
}

/// Under a prompt it looks as it did, behind the shade, but takes no press: not even in the picture in which the prompt
/// first shows, when the shade is not yet there to take it.
void PhoneScreen::DrawPanel() {
    const bool isBehindPrompt = app.GetOverlays().Front() != nullptr;
    ImGui::PushStyleVar(ImGuiStyleVar_DisabledAlpha, 1);
    ImGui::BeginDisabled(isBehindPrompt);
    panels.at(app.CurrentLaunch().game).draw();
    ImGui::EndDisabled();
    ImGui::PopStyleVar();
}

void PhoneScreen::DrawPrompt(const Prompt& prompt) {
    // The prompt is modal: the shade lies over the panels too, and takes the presses that would reach them.
    BeginBackdrop("shade", kShade);
    BringToFront();
    ImGui::End();

    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    if (prompt.sheetHeight > 0) {
        ImGui::SetNextWindowPos({0, screen.y * (1 - prompt.sheetHeight) - Px(kCorner)});
        ImGui::SetNextWindowSize({screen.x, screen.y * prompt.sheetHeight + 2 * Px(kCorner)});
    } else {
        ImGui::SetNextWindowPos({screen.x / 2, screen.y / 2}, ImGuiCond_Always, {0.5f, 0.5f});
        ImGui::SetNextWindowSize({screen.x - 2 * Px(kMargin), 0});
    }
    ImGui::Begin(prompt.kind.c_str(), nullptr, kFixed);
    BringToFront();
    if (!prompt.title.empty()) Title(prompt.title);
    if (!prompt.message.empty() && prompt.messageIsAddress) {
        DrawAddress(prompt.message);
    } else if (!prompt.message.empty()) {
        ImGui::TextWrapped("%s", prompt.message.c_str());
    }
    if (prompt.showsBalance) DrawBalance();

    std::optional<std::int64_t> accepted;
    const std::vector<Prompt::Choice> offered = prompt.Offered(app.Balance());
    for (const Prompt::Choice& option : offered) {
        if (Button(option.label, 1, true)) accepted = option.amount;
    }
    if (prompt.onlyCovered && offered.empty() && app.Balance()) ImGui::TextWrapped("%s", prompt.onlyCovered->c_str());
    if (prompt.choices.empty() && Button(prompt.acceptText, 1, true)) accepted = 0;
    const bool declined = !prompt.declineText.empty() && Button(prompt.declineText);
    ImGui::End();
    if (accepted || declined) app.GetOverlays().Answer(!declined, accepted);
}

/// The games keep their controls in the lower half of the screen (the card game's bets and the close button of its
/// settlement, the lyric game's props, the viewer's panel), and show their own toasts at its middle; so the toast ends
/// at the middle, and a longer one grows upwards.
void PhoneScreen::DrawToast(const std::string& text) {
    if (text.empty()) return;
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    const float wrapWidth = screen.x - 4 * Px(kMargin);
    const ImVec2 size = ImGui::CalcTextSize(text.c_str(), nullptr, false, wrapWidth);
    float bottom = screen.y / 2;
    if (const auto top = app.TopOf(app.GetOverlays().ToastAbove())) bottom = std::min(bottom, *top - Px(kGap));
    const ImVec2 corner{(screen.x - size.x) / 2, bottom - Px(kGap) - size.y};
    ImDrawList& list = *ImGui::GetForegroundDrawList();
    list.AddRectFilled({corner.x - Px(kMargin), corner.y - Px(kGap)},
                       {corner.x + size.x + Px(kMargin), corner.y + size.y + Px(kGap)}, kQuiet, Px(kCorner));
    list.AddText(nullptr, 0, corner, IM_COL32_WHITE, text.c_str(), nullptr, wrapWidth);
}

}  // namespace KilnHost
