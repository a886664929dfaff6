#include "lobby/debug/LoginDebugCanvas.h"

#include <array>

#include "framework/extensions/DebugManager.h"
#include "framework/extensions/EncryptTool.h"
#include "framework/extensions/MethodExtension.h"
#include "framework/http/HttpCommon.h"
#include "framework/messaging/MessageCenter.h"
#include "framework/ui/EventButtonListener.h"
#include "lobby/canvases/CenterInfoMsgCanvas.h"
#include "lobby/canvases/GeneralLoadingCanvas.h"
#include "lobby/config/ConfigTableManager.h"
#include "lobby/debug/QualityTestCanvas.h"
#include "lobby/launch/GameManager.h"
#include "lobby/launch/GatewayAddress.h"
#include "platform/base/Preferences.h"
#include "platform/base/Runtime.h"
#include "platform/net/HttpTransfer.h"

namespace AssetsLobbyCoreApp {
namespace {

using namespace AssetsLobbyDefines;

constexpr const char* kUserIdKey = "Kiln_SimulationLoginUserId";
constexpr const char* kLanguageKey = "Kiln_SimulationLanguage";
constexpr const char* kGameKey = "Kiln_SimulationGameCode";
constexpr const char* kNoAccount = "选择账号";
constexpr Seconds kLoginTimeout = 15;

constexpr std::array<std::pair<const char*, EnumLanguage>, 4> kLanguageLabels{{{"简体中文", EnumLanguage::ZH_CN},
                                                                               {"繁中台湾", EnumLanguage::ZH_TW},
                                                                               {"繁中香港", EnumLanguage::ZH_HK},
                                                                               {"英语全球", EnumLanguage::EN_GB}}};

std::optional<EnumLanguage> LanguageOf(const std::string& buttonName) {
    for (const auto& [label, language] : kLanguageLabels) {
        if (Strings::Contains(buttonName, label)) return language;
    }
    return std::nullopt;
}

std::vector<std::string> TestAccounts(KavriEnvType environment) {
    switch (environment) {
        case KavriEnvType::DEV: return {"101", "102", "103"};
        case KavriEnvType::NEW_TEST: return {kNoAccount, "201", "202", "203"};
        case KavriEnvType::AUDIT: return {"301", "302"};
        default: return {"0", "1", "2", "3"};
    }
}

void MarkChosen(const Ref<Button>& button, bool chosen) {
    button->Host().Find("SelectImage")->SetActive(chosen);
}

std::string SampleModelExtra() {
    const std::string file = Runtime::Options().builtInFolder.string() + "/OrvikModel/orvik";
    return JsonWriter().BeginObject().Key("filePath").Text(file).EndObject().Take();
}

}  // namespace

void LoginDebugCanvas::OnAwake() {
    BaseUI::OnAwake();
    MakeChoiceButtons();
    HookButtons();
}

void LoginDebugCanvas::MakeChoiceButtons() {
    for (const Ref<Button>& button : LanguageButtonList) {
        EventButtonListener::Get(button->GetSceneObject())
            ->SetEventHandle(EnumTouchEventType::OnClick, {this, &LoginDebugCanvas::OnLanguageButtonClick});
    }
    GameButtonTemplate->Host().SetActive(false);
    for (const auto& [key, game] : ConfigTableManager::Instance()->EGameAssetInfoTable()) {
        if (game.EnumGameCode == EnumGameCode::AssetsLobbyCore) continue;
        const Ref<Button> button = MethodExtension::CopyTargetComponent(GameButtonTemplate);
        button->Host().SetName(game.Describe);
        button->Host().Find("Text")->GetComponent<Text>()->SetText(game.Describe);
        button->onClick.Add({this, [this, code = game.EnumGameCode] { ChooseGame(code); }});
        _gameButtonList.push_back(button);
    }
}

void LoginDebugCanvas::HookButtons() {
    QualityButton->onClick.Add(&QualityTestCanvas::AutoOpenWhitClose);
    DebugPanelButton->onClick.Add({this, &LoginDebugCanvas::RequestDebugPanel});
    LoginButton->onClick.Add({this, &LoginDebugCanvas::Login});
    TokenLoginButton->onClick.Add({this, &LoginDebugCanvas::LoginWithToken});
    AdvancedButton->onClick.Add([panel = AdvancedPanel] { panel->SetActive(!panel->IsActiveSelf()); });
    UserIdDropdown->onValueChanged.Add({this, &LoginDebugCanvas::ChooseUser});
    WebSocketUrlInputField->onValueChanged.Add(&SetGatewayAddress);
}

void LoginDebugCanvas::OnStart(const UIParams& parameters) {
    BaseUI::OnStart(parameters);
    if (!_loginAction) _loginAction = UIParam<LoginAction>(parameters, 0);
    LoadChoices();
    ShowAndEdit(UserIdUrlInputField, &KavriUrl::TokenLogin);
    ShowAndEdit(HttpUrlInputField, &KavriUrl::HttpsAddress);
    ShowAndEdit(WebSocketUrlInputField, &KavriUrl::WebSocketAddress);
    ShowAndEdit(AssetPackageUrlInputField, &KavriUrl::AssetPackageAddress);
    RefreshLanguageButtons();
    RefreshGameView();
}

void LoginDebugCanvas::ShowAndEdit(const Ref<InputField>& field, std::string& (*address)()) {
    field->SetText(address(), false);
    field->onValueChanged.Add([address](const std::string& text) { address() = text; });
}

void LoginDebugCanvas::LoadChoices() {
    TextField->SetText(Preferences::GetString(kUserIdKey, "0"));
    _curLanguage = EnumFromName<EnumLanguage>(Preferences::GetString(kLanguageKey)).value_or(EnumLanguage::ZH_CN);
    _curGame = ParseGameCode(Preferences::GetString(kGameKey)).value_or(EnumGameCode::None);
    if (_curGame == EnumGameCode::None) _curGame = EnumGameCode::TarvoMatch;
}

void LoginDebugCanvas::SaveChoices() const {
    Preferences::SetString(kUserIdKey, TextField->GetText());
    Preferences::SetString(kLanguageKey, EnumName(_curLanguage));
    Preferences::SetString(kGameKey, EnumName(_curGame));
}

void LoginDebugCanvas::OnLanguageButtonClick(const Ref<SceneObject>& listener, TouchHandleData& /*eventData*/,
                                             const TouchParams& /*paramsData*/) {
    ChooseLanguage(listener->Name());
}

void LoginDebugCanvas::ChooseLanguage(const std::string& buttonName) {
    _curLanguage = LanguageOf(buttonName).value_or(_curLanguage);
    RefreshLanguageButtons();
}

void LoginDebugCanvas::ChooseGame(EnumGameCode game) {
    _curGame = game;
    RefreshGameView();
}

void LoginDebugCanvas::ChooseUser(int index) {
    const std::string& account = UserIdDropdown->Options().at(index);
    if (account == kNoAccount) {
        CenterInfoMsgCanvas::Open("请输入或者选择测试UserId");
    } else {
        TextField->SetText(account);
    }
}

void LoginDebugCanvas::RefreshLanguageButtons() {
    for (const Ref<Button>& button : LanguageButtonList) MarkChosen(button, LanguageOf(button->Name()) == _curLanguage);
}

void LoginDebugCanvas::RefreshGameView() {
    const EGameAssetInfo* game = ConfigTableManager::Instance()->FindGame(_curGame);
    for (const Ref<Button>& button : _gameButtonList) MarkChosen(button, game && button->Name() == game->Describe);

    KavriUrl::TokenLogin().clear();
    if (const auto environment = GameManager::Instance()->Config().TestEnvironment(_curGame)) {
        RefreshUserList(*environment);
        DebugManager::Guarded("GetKavriLoginApiRequest() error:",
                              [&] { KavriUrl::TokenLogin() = KavriEnv::GetKavriLoginApiRequest(*environment); });
    }
    ErrorText->SetText(
        KavriUrl::TokenLogin().empty() ? EnumName(_curGame) + " 无法模拟登录——没有读取到正确的测试环境参数" : "");
}

void LoginDebugCanvas::RefreshUserList(KavriEnvType environment) {
    UserIdDropdown->ClearOptions();
    UserIdDropdown->AddOptions(TestAccounts(environment));
    CurEnvText->SetText(EnumName(environment) + " 环境");
}

void LoginDebugCanvas::RequestDebugPanel() {
    GetMessageCenter()->SendMessage(MessageType::Debug_IsTriggerEnabled, Ref(this), true);
    GetMessageCenter()->SendMessage(MessageType::Debug_ShowDebugPanel, Ref(this));
}

int LoginDebugCanvas::TypedUserId() const {
    return Strings::ParseInt(TextField->GetText()).value_or(0);
}

void LoginDebugCanvas::Login() {
    const EGameAssetInfo* game = ConfigTableManager::Instance()->FindGame(_curGame);
    if (TextField->GetText().empty()) {
        CenterInfoMsgCanvas::Open("请输入用户Id");
    } else if (!game) {
        CenterInfoMsgCanvas::Open("没有在大厅配置该游戏的资源信息");
    } else if (game->MainSceneName.empty()) {
        CenterInfoMsgCanvas::Open("游戏资源配置不完整");
    } else if (_curGame == EnumGameCode::Orvik) {
        SimulateLogin(0, "", "", SampleModelExtra());
    } else {
        StartRoutine(RequestToken());
    }
}

Task<> LoginDebugCanvas::RequestToken() {
    const int userId = TypedUserId();
    const std::string url = KavriUrl::TokenLogin();
    GeneralLoadingCanvas::Open("模拟登录中 URL" + url);
    SaveChoices();

    HttpRequest request = KavriFramework::RequestUse::kServerReply.Request(url, "POST");
    request.timeout = kLoginTimeout;
    request.SetFormBody({{"userId", std::to_string(userId)}});
    HttpTransfer transfer(std::move(request));
    co_await transfer.Done();
    GeneralLoadingCanvas::Close();

    if (transfer.Result().IsSuccess()) co_return SimulateLogin(userId, transfer.Result().body, url);
    const std::string problem = "Error: " + transfer.Result().error + "\n模拟登录获取Token失败,请重新选择账号\n" + url;
    ErrorText->SetText(problem);
    DebugManager::LogError(problem);
}

void LoginDebugCanvas::SimulateLogin(int userId, std::string token, const std::string& url, std::string extra) {
    DebugManager::LogYellow("模拟登录 URL:" + url);
    const Ref<GameManager> root = GameManager::Instance();
    root->LogAllNodesTip("模拟登录");
    _loginAction({.UserId = userId,
                  .UserToken = std::move(token),
                  .EnumLanguage = _curLanguage,
                  .EnumGameCode = _curGame,
                  .AppEnvType = root->Config().TestEnvironment(_curGame).value_or(KavriEnvType::DEV),
                  .Extra = std::move(extra)});
}

void LoginDebugCanvas::LoginWithToken() {
    if (TokenTextField->GetText().empty()) return;
    _loginAction({.UserId = TypedUserId(),
                  .UserToken = EncryptTool::GetBase64Encode(TokenTextField->GetText()),
                  .EnumLanguage = _curLanguage,
                  .EnumGameCode = _curGame,
                  .AppEnvType = KavriEnvType::DEV});
}

}  // namespace AssetsLobbyCoreApp
