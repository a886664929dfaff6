/*
 * Declares the developer's login screen, whose result leaves through a delegate taking a
 * DB_BridgeInfo, the same record that a host's start text is parsed into. Open hands the delegate
 * over in the UI parameters, which OnStart receives. GameManager closes the screen by its path as
 * a launch goes ahead.
 */
#pragma once

#include <string>
#include <vector>

#include "framework/ui/TouchHandle.h"
#include "lobby/canvases/LobbyPages.h"
#include "lobby/config/AssetsLobbyDefines.h"
#include "lobby/launch/DB_BridgeInfo.h"
#include "platform/engine/canvas/Button.h"
#include "platform/engine/canvas/Dropdown.h"
#include "platform/engine/canvas/InputField.h"
#include "platform/engine/canvas/Text.h"

namespace AssetsLobbyCoreApp {

/// Stands in for the host: a developer picks a game, a language and a test user, and the screen makes the identity
/// that a start command would bring.
class LoginDebugCanvas final : public BaseUI {
public:
    using LoginAction = Delegate<void(DB_BridgeInfo)>;

    // Open, Close and GetUIType share this one key, so the page that Close looks for is the one
    // Open made.
    static constexpr const char* kPath = AssetsLobbyDefines::CanvasTypeDefines::LoginDebugCanvas;

    static void Open(LoginAction loginAction) { LobbyPages::Open(kPath, {std::move(loginAction)}); }
    // A launch calls this more than once, and also when a host started it and this screen may
    // never have been open, so closing an absent page has to stay harmless.
    static void Close() { LobbyPages::Close(kPath); }

    std::string GetUIType() const override { return kPath; }

private:
    void OnAwake() override;
    void OnStart(const UIParams& parameters) override;

    void MakeChoiceButtons();
    void HookButtons();
    // The function gives a reference to the setting's own string, not a copy, so the same pointer
    // can serve to show the value and to store an edit.
    void ShowAndEdit(const Ref<InputField>& field, std::string& (*address)());
    void LoadChoices();
    void SaveChoices() const;

    void OnLanguageButtonClick(const Ref<SceneObject>& listener, TouchHandleData& eventData,
                               const TouchParams& paramsData);
    void ChooseLanguage(const std::string& buttonName);
    void ChooseGame(EnumGameCode game);
    void ChooseUser(int index);
    void RefreshLanguageButtons();
    void RefreshGameView();
    void RefreshUserList(KavriEnv::KavriEnvType environment);
    void RequestDebugPanel();

    int TypedUserId() const;
    void Login();
    Task<> RequestToken();
    void SimulateLogin(int userId, std::string token, const std::string& url, std::string extra = {});
    void LoginWithToken();

    Ref<InputField> TextField;
    Ref<Dropdown> UserIdDropdown;
    Ref<Button> QualityButton;
    Ref<Button> DebugPanelButton;
    std::vector<Ref<Button>> LanguageButtonList;  ///< Each is known by the language's label in its name.
    Ref<Button> LoginButton;
    Ref<Button> AdvancedButton;
    Ref<SceneObject> AdvancedPanel;
    Ref<Button> GameButtonTemplate;
    Ref<InputField> UserIdUrlInputField;
    Ref<InputField> HttpUrlInputField;
    Ref<InputField> WebSocketUrlInputField;
    Ref<InputField> AssetPackageUrlInputField;
    Ref<InputField> TokenTextField;
    Ref<Button> TokenLoginButton;
    Ref<Text> ErrorText;
    Ref<Text> CurEnvText;

    LoginAction _loginAction;
    EnumLanguage _curLanguage = EnumLanguage::ZH_CN;
    EnumGameCode _curGame = EnumGameCode::TarvoMatch;
    std::vector<Ref<Button>> _gameButtonList;

    // Names the references declared without an underscore; the underscored members hold run-time
    // state and stay out of the list.
    KILN_FIELDS(LoginDebugCanvas, TreeNodeMono, TextField, UserIdDropdown, QualityButton, DebugPanelButton,
                LanguageButtonList, LoginButton, AdvancedButton, AdvancedPanel, GameButtonTemplate, UserIdUrlInputField,
                HttpUrlInputField, WebSocketUrlInputField, AssetPackageUrlInputField, TokenTextField, TokenLoginButton,
                ErrorText, CurEnvText)
};

}  // namespace AssetsLobbyCoreApp
