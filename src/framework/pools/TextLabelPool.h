#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/tree/TreeNodeMono.h"
#include "platform/base/OrderedMap.h"
#include "platform/engine/text/TextRenderer.h"

namespace KavriFramework {

/// Keeps world text labels for reuse: one pool for each template, and in it the labels by the text they show. Laying
/// out is what costs, so a request prefers an idle label that shows its text already. Disposing it destroys every
/// label, also those that are handed out. Main thread only.
class TextLabelPool : public TreeNodeMonoSingleton<TextLabelPool> {
public:
    using Label = Ref<TextRenderer>;

    static constexpr int kDefaultMaxSize = 500;

    /// One label.
    struct TextLabelPoolWordOne {
        /// Puts the label under `parent` with that text, and counts its uses afresh.
        void Init(const std::string& words, const Ref<Transform>& parent);
        void UpdateUsedData();
        void Clear() const;
        std::string ToString() const;

        Label text;
        Seconds lastUsedTime = 0;  ///< When it was last handed out.
        int usedCount = 0;         ///< Hand-outs since it last took a new text.
    };

    /// The labels of one text.
    struct TextLabelPoolWords {
        int Count() const { return static_cast<int>(usedList.size() + freeList.size()); }
        const TextLabelPoolWordOne* GetItemInUsedList(const Label& label) const;
        bool ContainsInUsedList(const Label& label) const { return GetItemInUsedList(label) != nullptr; }
        /// Hands out a clone of `source`.
        const TextLabelPoolWordOne& GetNewUsedWordOne(const Label& source, const std::string& text,
                                                      const Ref<Transform>& parent);
        /// Records `wordOne` as handed out for this text, which its label is made to show.
        const TextLabelPoolWordOne& Use(TextLabelPoolWordOne wordOne);
        void Clear();
        std::string ToString() const;

        std::string words;
        std::vector<TextLabelPoolWordOne> usedList;  ///< In order of hand-out.
        std::vector<TextLabelPoolWordOne> freeList;  ///< In order of return.
    };

    /// The pool of one template.
    struct TextLabelPoolObject {
        int FreeCount() const;
        int UsedCount() const;
        bool IsFull() const { return FreeCount() + UsedCount() >= maxSize; }
        /// Takes out the idle label to repaint: the least used, and of those the longest idle.
        std::optional<TextLabelPoolWordOne> GetFreeWordOne();
        TextLabelPoolWords& GetNewWords(const std::string& text);
        void Clear();
        std::string ToString() const;

        Label templateLabel;
        Ref<Transform> poolTrans;
        int maxSize = 0;
        OrderedMap<std::string, TextLabelPoolWords> textToObjDic;
    };

    static Ref<TextLabelPool> Instance() { return RootManager<TextLabelPool>(); }

    /// Empties the template's text. From `maxSize` labels on, a known text repaints an idle label rather than making
    /// another; the pool can still grow beyond it.
    void InitPool(const Label& templateLabel, int maxSize);

    /// An active label that shows `text`, for the caller to place. Empty only for an empty template.
    Label GetTextLabelFromPool(const Label& templateLabel, const std::string& text);
    void ReleaseToPool(const Label& label);

    /// Whether a pool has made it, be it idle or handed out.
    bool IsInPool(const Label& label) const { return label && objToPoolDic.contains(label); }

    bool Dispose(bool isForceClearAll) override;

private:
    Label GetTextLabelFromPoolOne(TextLabelPoolObject& pool, const std::string& text);
    void AddObjDic(TextLabelPoolObject& pool, const TextLabelPoolWordOne& wordOne);

    std::unordered_map<Label, TextLabelPoolObject> templateToPoolDic;
    std::unordered_map<Label, TextLabelPoolObject*> objToPoolDic;
};

}  // namespace KavriFramework
