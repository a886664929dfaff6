#pragma once

#include <tuple>

#include <boost/describe/enum.hpp>

#include "games/quillon/view/MonoSingle.h"
#include "games/quillon/view/ViewEvents.h"
#include "games/quillon/view/ViewManager.h"

/// Inside a class or struct: lists the members that `PageHelper::SetGComponentValue` binds.
#define UI_PARTS(...)                                                           \
    friend class ::QuillonApp::PageHelper;                                      \
    template <class Visitor>                                                    \
    void ForEachUiPart(Visitor visit) {                                         \
        ::QuillonApp::VisitUiParts(#__VA_ARGS__, visit, std::tie(__VA_ARGS__)); \
    }

namespace QuillonApp {

class EconomyView;
class GuideView;
class PageHelper;

/// Also the page of the economy bar's controller "state".
enum class EconomyStateType { Show = 0, Hidden = 1, Power = 2, Acorn = 3, Award = 4 };
BOOST_DESCRIBE_ENUM(EconomyStateType, Show, Hidden, Power, Acorn, Award)

/// A bound member that a component may lack without that being reported.
template <class T>
struct OptionalPart : Ref<T> {
    using Ref<T>::Ref;
    using Ref<T>::operator=;
};

std::vector<std::string> UiPartNames(std::string_view list);

template <class Visitor, class... Part>
void VisitUiParts(std::string_view list, Visitor& visit, std::tuple<Part&...> parts) {
    const std::vector<std::string> names = UiPartNames(list);
    auto name = names.begin();
    std::apply([&](Part&... part) { (visit(*name++, part), ...); }, parts);
}

/// Opens the pages that every screen shares. They give nothing, and do nothing, once the teardown has begun.
class PageHelper : public MonoSingle<PageHelper> {
public:
    /// Brings the economy bar in front of everything, in that state. The caller includes the bar's header.
    template <class Bar = EconomyView>
    Ref<Bar> EconomyShow(EconomyStateType state) {
        const Ref<Bar> bar = ViewManager::LoadPage<Bar>("public", "economy", 0);
        if (bar) bar->StateChange(state);
        return bar;
    }
    template <class Bar = EconomyView>
    Ref<Bar> EconomyShow(EconomyStateType state, std::type_identity_t<Delegate<void(Ref<Bar>)>> complete) {
        const Ref<Bar> bar = ViewManager::LoadPage<Bar>("public", "economy", 0);
        if (bar) bar->StateChange(state, Action([bar, complete] { complete(bar); }));
        return bar;
    }

    /// The caller includes the guide page's header.
    template <class T, class Data, class Page = GuideView>
    void GuideShow(Data data, std::type_identity_t<Delegate<void(Ref<Page>)>> viewCall = nullptr) {
        const Ref<Page> page = ViewManager::LoadPage<Page>("guide", "guide_page", 0);
        if (!page) return;
        page->template Show<T>(std::move(data));
        viewCall(page);
    }
    template <class Page = GuideView>
    void GuideClose() {
        if (const Ref<Page> page = ViewManager::LoadPage<Page>("guide", "guide_page", 0)) page->Close();
    }

    /// Sets each member that `obj` lists with `UI_PARTS` to the child, transition or controller of its name, or to
    /// none.
    ///
    ///     Ref<UiButton> closeButton;
    ///     OptionalPart<UiTransition> appear;
    ///     UI_PARTS(closeButton, appear)
    template <class T>
    static void SetGComponentValue(const Ref<UiComponent>& parent, T& obj) {
        obj.ForEachUiPart([&](const std::string& name, auto& part) { Bind(*parent, name, part); });
    }

    void OnFirstFrame() override;

private:
    template <class T>
    static void Bind(const UiComponent& parent, const std::string& name, Ref<T>& part, bool required = true) {
        if constexpr (std::is_same_v<T, UiTransition>)
            part = required ? parent.GetTransition(name) : parent.FindTransition(name);
        else if constexpr (std::is_same_v<T, UiController>)
            part = required ? parent.GetController(name) : parent.FindController(name);
        else
            part = required ? parent.GetChild<T>(name) : parent.FindChild<T>(name);
    }
    template <class T>
    static void Bind(const UiComponent& parent, const std::string& name, OptionalPart<T>& part) {
        Bind<T>(parent, name, static_cast<Ref<T>&>(part), false);
    }

    void HandleMaskBlur(const MaskBlurEvent& event);
};

}  // namespace QuillonApp
