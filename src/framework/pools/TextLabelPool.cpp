#include "framework/pools/TextLabelPool.h"

#include <algorithm>

#include "framework/extensions/DebugManager.h"

namespace KavriFramework {
namespace {

using WordOne = TextLabelPool::TextLabelPoolWordOne;
using Words = TextLabelPool::TextLabelPoolWords;
using Pool = TextLabelPool::TextLabelPoolObject;

constexpr std::string_view kTag = "TextLabelPool";

void LogFault(std::string_view fault) {
    DebugManager::LogError(fmt::format("{} {}", kTag, fault));
}

bool IsGone(const WordOne& wordOne) {
    return !wordOne.text || wordOne.text->Host().IsDestroying();
}

/// By label, not by the text it shows now, which its user may have changed.
Words* UserOf(Pool& pool, const TextLabelPool::Label& label) {
    for (auto& [text, words] : pool.textToObjDic) {
        if (words.ContainsInUsedList(label)) return &words;
    }
    return nullptr;
}

WordOne TakeOut(std::vector<WordOne>& list, const WordOne& member) {
    const WordOne taken = member;
    list.erase(list.begin() + (&member - list.data()));
    return taken;
}

}  // namespace

void WordOne::Init(const std::string& words, const Ref<Transform>& parent) {
    text->GetTransform()->SetParent(parent);
    text->SetText(words);
    usedCount = 0;
}

void WordOne::UpdateUsedData() {
    lastUsedTime = Clock::Now();
    ++usedCount;
}

void WordOne::Clear() const {
    if (!text) return;
    text->SetText("");
    Destroy(text->GetSceneObject());
}

std::string WordOne::ToString() const {
    return fmt::format("{} usedCount:{} lastUsedTime:{}", text ? text->GetText() : "null", usedCount, lastUsedTime);
}

const WordOne* Words::GetItemInUsedList(const Label& label) const {
    const auto found = std::ranges::find_if(usedList, [&](const WordOne& used) { return used.text == label; });
    return found == usedList.end() ? nullptr : &*found;
}

const WordOne& Words::GetNewUsedWordOne(const Label& source, const std::string& text, const Ref<Transform>& parent) {
    WordOne wordOne{Instantiate(source)};
    wordOne.Init(text, parent);
    return Use(wordOne);
}

const WordOne& Words::Use(WordOne wordOne) {
    wordOne.text->SetText(words);
    wordOne.UpdateUsedData();
    return usedList.emplace_back(std::move(wordOne));
}

void Words::Clear() {
    for (const WordOne& wordOne : std::exchange(usedList, {})) wordOne.Clear();
    for (const WordOne& wordOne : std::exchange(freeList, {})) wordOne.Clear();
}

std::string Words::ToString() const {
    return fmt::format("{} usedList:{} freeList:{}", words, usedList.size(), freeList.size());
}

int Pool::FreeCount() const {
    std::size_t count = 0;
    for (const auto& [text, words] : textToObjDic) count += words.freeList.size();
    return static_cast<int>(count);
}

int Pool::UsedCount() const {
    std::size_t count = 0;
    for (const auto& [text, words] : textToObjDic) count += words.usedList.size();
    return static_cast<int>(count);
}

std::optional<WordOne> Pool::GetFreeWordOne() {
    const auto rank = [](const WordOne& wordOne) { return std::pair(wordOne.usedCount, wordOne.lastUsedTime); };
    const WordOne* best = nullptr;
    Words* holder = nullptr;
    for (auto& [text, words] : textToObjDic) {
        std::erase_if(words.freeList, IsGone);
        for (const WordOne& idle : words.freeList) {
            if (best && rank(idle) >= rank(*best)) continue;
            best = &idle;
            holder = &words;
        }
    }
    // Among several, one that has not been idle for any time at all is never chosen.
    if (!best || (FreeCount() > 1 && best->lastUsedTime >= Clock::Now())) return std::nullopt;
    return TakeOut(holder->freeList, *best);
}

Words& Pool::GetNewWords(const std::string& text) {
    Words& added = textToObjDic[text];
    added.words = text;
    return added;
}

void Pool::Clear() {
    templateLabel = nullptr;
    for (auto& [text, words] : textToObjDic) words.Clear();
    textToObjDic.clear();
    if (poolTrans) Destroy(poolTrans->GetSceneObject());
}

std::string Pool::ToString() const {
    return fmt::format("{} maxSize:{} FreeCount:{} UsedCount:{} Child:{}\n", templateLabel ? templateLabel->Name() : "",
                       maxSize, FreeCount(), UsedCount(), poolTrans ? poolTrans->ChildCount() : 0);
}

void TextLabelPool::InitPool(const Label& templateLabel, int maxSize) {
    if (!templateLabel) return LogFault("InitPool() template is null");
    if (templateToPoolDic.contains(templateLabel)) {
        return DebugManager::Log(
            fmt::format("{} the pool of {} has already been created", kTag, templateLabel->Name()));
    }
    templateLabel->SetText("");
    const std::string name = fmt::format("{}_{}", templateLabel->Name(), templateLabel->InstanceId());
    templateToPoolDic[templateLabel] = {
        templateLabel, SceneObject::Create(name, GetTransform())->GetTransform(), maxSize, {}};
}

TextLabelPool::Label TextLabelPool::GetTextLabelFromPool(const Label& templateLabel, const std::string& text) {
    if (!templateLabel) {
        LogFault("GetTextLabelFromPool() template is null");
        return nullptr;
    }
    if (!templateToPoolDic.contains(templateLabel)) InitPool(templateLabel, kDefaultMaxSize);
    Pool& pool = templateToPoolDic.at(templateLabel);
    const Label label = GetTextLabelFromPoolOne(pool, text);
    label->Host().SetActive(true);
    DebugManager::Log("Get " + pool.ToString(), kTag);
    return label;
}

void TextLabelPool::ReleaseToPool(const Label& label) {
    if (!label) return LogFault("ReleaseToPool() obj is null");
    if (!IsInPool(label)) return LogFault("ReleaseToPool() obj is not in pool");
    Pool& pool = *objToPoolDic.at(label);
    if (!pool.textToObjDic.contains(label->GetText())) {
        LogFault("ReleaseToPool() text is changed");
        if (!UserOf(pool, label)) return;
    }
    label->Host().SetActive(false);
    label->GetTransform()->SetParent(pool.poolTrans);
    if (Words* user = UserOf(pool, label)) {
        user->freeList.push_back(TakeOut(user->usedList, *user->GetItemInUsedList(label)));
    }
    DebugManager::Log("Release " + pool.ToString(), kTag);
}

bool TextLabelPool::Dispose(bool isForceClearAll) {
    for (auto& [templateLabel, pool] : templateToPoolDic) pool.Clear();
    templateToPoolDic.clear();
    objToPoolDic.clear();
    return TreeNodeMono::Dispose(isForceClearAll);
}

TextLabelPool::Label TextLabelPool::GetTextLabelFromPoolOne(Pool& pool, const std::string& text) {
    const bool isKnown = pool.textToObjDic.contains(text);
    Words& words = isKnown ? pool.textToObjDic[text] : pool.GetNewWords(text);
    // A label that was handed out may have been destroyed with whatever it was placed in.
    std::erase_if(words.usedList, IsGone);
    std::erase_if(words.freeList, IsGone);
    if (!words.freeList.empty()) return words.Use(TakeOut(words.freeList, words.freeList.back())).text;

    if (std::optional<WordOne> idle = isKnown && pool.IsFull() ? pool.GetFreeWordOne() : std::nullopt) {
        idle->Init(text, pool.poolTrans);
        return words.Use(*idle).text;
    }
    const Label source = words.usedList.empty() ? pool.templateLabel : words.usedList.front().text;
    const WordOne& made = words.GetNewUsedWordOne(source, text, pool.poolTrans);
    AddObjDic(pool, made);
    return made.text;
}

void TextLabelPool::AddObjDic(Pool& pool, const WordOne& wordOne) {
    objToPoolDic.try_emplace(wordOne.text, &pool);
}

}  // namespace KavriFramework
