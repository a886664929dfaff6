/*
 * Takes the two config files as text or as parsed data, stores them and passes their tables on to
 * the look-up singletons. The text versions parse first and then call the versions for parsed
 * data, so both share one path. Exceptions from parsing or from a missing table are caught by
 * Guard, reported through StartupChain::FailConfig and turned into false.
 */
#include "games/quillon/config/GlobalConfig.h"

#include "framework/extensions/JsonExtension.h"
#include "framework/language/LanguageManager.h"
#include "games/quillon/analytics/EventTrackConfigHelper.h"
#include "games/quillon/config/ItemDataHelper.h"
#include "games/quillon/config/LanguageHelper.h"
#include "games/quillon/config/LevelConfigHelper.h"
#include "games/quillon/config/PageShowToolsDataHelper.h"
#include "games/quillon/config/Tables.h"
#include "games/quillon/data/PlayerInfoPrefs.h"
#include "games/quillon/startup/StartupChain.h"
#include "platform/base/Guard.h"

namespace QuillonApp {
namespace {

template <class File>
bool Parse(const std::string& json, std::optional<File>& file, const char* complaint) {
    return Guard([&] { file = MethodExtension::ToObject<std::optional<File>>(json); },
                 [&](const Failure& failure) {
                     StartupChain::FailConfig(
                         fmt::format("{}\nerr={}\njson={}", complaint, failure.message, Strings::Excerpt(json)));
                 });
}

// A failure does not undo the steps of the body that already ran, so tables loaded before it stay
// replaced.
bool Bind(const char* operation, FunctionRef<void()> body) {
    return Guard(body, [&](const Failure& failure) {
        StartupChain::FailConfig(fmt::format("{}初始化失败,有空配置\nerr={}", operation, failure.message));
    });
}

}  // namespace

bool GlobalConfig::InitVolatile(const std::string& json) {
    std::optional<VolatileConfig> config;
    return Parse(json, config, "解析配置文件volatile失败或者有空配置") && InitVolatile(config);
}

bool GlobalConfig::InitVolatile(const std::optional<VolatileConfig>& config) {
    return Bind("InitVolatile", [&] {
        // An absent config becomes an empty one here, so it is up to the helper to judge the lists
        // that are missing.
        volatileConfig = config.value_or(VolatileConfig());
        LevelConfigHelper::Ins()->Init(volatileConfig);
    });
}

bool GlobalConfig::InitStable(const std::string& json) {
    std::optional<StableConfig> config;
    return Parse(json, config, "解析配置文件stable失败") && InitStable(config);
}

bool GlobalConfig::InitStable(const std::optional<StableConfig>& config) {
    return Bind("InitStable", [&] {
        stableConfig = config.value_or(StableConfig());
        ItemDataHelper::Ins()->Init(stableConfig);
        PageShowToolsDataHelper::Ins()->Init(stableConfig);
        LanguageHelper::Ins()->Init(stableConfig, LanguageManager::Instance()->CurrentSystemLanguage);
        // Init reads stableConfig, so it has to come after the assignment above.
        Init();
        EventTrackConfigHelper::Ins()->Init();
    });
}

void GlobalConfig::Init() {
    PlayerInfoPrefs::Init();
    AcornPricing = stableConfig.Token;
    PowerPricing = Required(stableConfig.Stamina, "商品价格表为空");
    ItemPricing = Required(stableConfig.PropPrice, "商品价格表为空");
    // The unit comes as text. "120" gives 120 and "0" is kept, while a negative or unreadable
    // value falls back to 300. A file without Extra fails the whole step instead.
    const auto unit = Strings::ParseInt(Required(stableConfig.Extra, "the file has no \"Extra\"").PowerRecoverUnit);
    PowerRecoverUnit = unit && *unit >= 0 ? *unit : kDefaultRecoverUnit;
}

const ItemPricingConfig* GlobalConfig::GetItemPricing(ItemTypeEnum propId) const {
    // The pointer leads into ItemPricing, so it must not be kept across another InitStable.
    return FindRow(ItemPricing, &ItemPricingConfig::PropId, propId);
}

}  // namespace QuillonApp
