/*
 * Drives postcard features from the outside: a test seeds the sandbox server with cards, launches
 * the player and then acts by tapping. The sandbox keeps the state, so cards and faults that the
 * opening screens depend on must be set before OpenAlbum. The lookup of a page part goes through
 * the live UI tree at each call, so nothing found before a tap needs to be kept across it.
 */
#pragma once

#include "games/quillon/postcards/PostcardManager.h"
#include "platform/toolkit/Ui.h"
#include "sandbox/services/Postcards.h"
#include "support/lyric/LevelJourney.h"

namespace QuillonApp::Testing {

using KilnSandbox::FaultKind;

/// User 1 plays, and has only the cards that a test gives.
class PostcardJourney : public LevelJourney {
protected:
    static inline const std::string kApi = "/v2/api/game/postcard/";
    static inline const std::string kPictures = "/quillon/postcards/";

    void SetUp() override {
        LevelJourney::SetUp();
        WithPostcards([](auto& server) { server.welcomesNewUsers = false; });
    }

    void WithPostcards(const std::function<void(KilnSandbox::Postcards&)>& action) {
        Sandbox().With([&](KilnSandbox::Context& context) { action(context.Get<KilnSandbox::Postcards>()); });
    }

    void Own(const std::vector<int>& postcards) {
        WithPostcards([&](auto& server) {
            for (const int postcard : postcards) server.Win(1, postcard);
        });
    }

    /// From user 2; the last comes first in the list.
    void Receive(const std::vector<int>& postcards) {
        WithPostcards([&](auto& server) {
            // User 2 must win the card before it can be sent. Win is an argument of Send, so it
            // runs first and its result identifies what is sent.
            for (const int postcard : postcards) server.Send(2, server.Win(2, postcard), 1);
        });
    }

    std::vector<std::int64_t> Delivered() {
        std::vector<std::int64_t> postcards;
        WithPostcards([&](auto& server) { postcards = server.WonBy(1); });
        return postcards;
    }

    void Fault(const std::string& path, FaultKind kind, std::optional<double> value = std::nullopt) {
        // With no number of times given, the fault is not limited to a first few requests.
        Sandbox().SetFault({.path = path, .kind = kind, .times = std::nullopt, .value = value});
    }

    /// Taps, and waits until the page has settled.
    void Tap(const std::string& name, double settle = 0.8) {
        driver->Tap(name);
        driver->Wait(settle);
    }

    void OpenAlbum(const PlayerState& player = {}, KilnHost::Launch launch = {}) {
        Launch(player, std::move(launch));
        driver->Wait(0.6);
        Tap("postcardButton");
    }

    /// The cell of the list on screen.
    void TapCell(const std::string& list, int index, const std::string& part = {}, double settle = 0.8) {
        const Ref<UiComponent> item = Part<UiList>(list)->ItemAt(index);
        // An empty part means the middle of the whole cell. The item is converted to Ref<UiObject>
        // so that both branches have one type.
        const Vec2 centre = (part.empty() ? Ref<UiObject>(item) : item->GetChild(part))->StageBounds().Center();
        driver->Tap(KilnHost::Point{centre.x, centre.y});
        driver->Wait(settle);
    }

    /// Of the frontmost page that has it.
    template <class T = UiObject>
    static Ref<T> Part(const std::string& path) {
        Ref<T> found;
        for (const Ref<UiObject>& child : UiRoot::Get()->Children()) {
            const Ref<UiComponent> page = child.As<UiComponent>();
            // There is no early exit: a later child overwrites an earlier match, so of two shown
            // pages with the same path the one in front wins.
            if (page && page->IsShown() && page->FindChild<T>(path)) found = page->FindChild<T>(path);
        }
        // Throwing names the path in the test's failure and lets callers such as TapCell use the
        // result without a null check.
        if (!found) throw std::runtime_error("no page on screen has " + path);
        return found;
    }
};

}  // namespace QuillonApp::Testing
