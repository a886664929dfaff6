/*
 * Checks how an environment name or number leads to hosts and sign keys, and how request
 * parameters are signed. The fixture's settings leave some entries out on purpose, so the tests
 * also show which lookups fall back, which give an empty text and which throw.
 */
#include "framework/server/KavriCommonTool.h"
#include "support/RuntimeTest.h"

namespace KavriFramework {
namespace {

using namespace testing;
using namespace KavriEnv;
using enum KavriEnvType;

class Environments : public Kiln::Testing::RuntimeTest {
protected:
    Environments() {
        options.settings = R"({
            "signKeys": {"test": "0123456789abcdef0123456789abcdef", "release": "release-key"},
            "contentHosts": {"test": "https://cdn.test", "release": "https://cdn"},
            "analyticsHosts": {"test": "https://events.test/"},
            "environments": {"DEV": {"apiHost": "https://api.dev", "gameWebApiHost": "https://game.dev"},
                             "Release": {"apiHost": "https://api"}}})";
    }
};

TEST_F(Environments, NamesAndNumbersSelectAddressesAndKeys) {
    // Names match in either case and numbers work as well. An empty or unknown name means Release.
    for (const auto& [name, type] :
         {std::pair("new_test", NEW_TEST), {"3", NEW_TEST}, {"RELEASE", Release}, {"", Release}, {"other", Release}}) {
        EXPECT_EQ(GetKavriEnvType(name), type) << name;
    }
    EXPECT_EQ(GetKavriLoginApiRequest(DEV), "https://api.dev/test/api/login");
    // AUDIT takes its content from the test host but signs with the release key, so neither can be
    // derived from the other.
    EXPECT_EQ(GetCDNHost(AUDIT), "https://cdn.test/Bundles");
    EXPECT_EQ(GetEventTrackApiHost(DEV), "https://events.test/api/app/event");
    EXPECT_EQ(GetKavriSignKey(AUDIT), "release-key");
    EXPECT_EQ(GetGameWebApiHost(DEV), "https://game.dev");
    // A missing gameWebApiHost gives an empty text, whereas a missing apiHost throws, as the last
    // check shows.
    EXPECT_EQ(GetGameWebApiHost(LITE_TEST), "");
    EXPECT_EQ(FormatUrl("https://web.{0}.site", NEW_TEST), "https://web.new-test.site");
    EXPECT_EQ(GetEnvShortName(SMALL_DEV), "");

    EXPECT_EQ(GetKavriServerHost("42"), "https://api");
    EXPECT_EQ(GetCDNHost(GetKavriEnvType("42")), "https://cdn/Bundles");
    // For an unknown number the hosts fall back to Release, but the sign key falls back to that of
    // DEV.
    EXPECT_EQ(GetKavriSignKey("42"), GetKavriSignKey(DEV));
    EXPECT_THAT([] { GetKavriServerHost(TEST); },
                ThrowsMessage<std::runtime_error>(HasSubstr("environments/TEST/apiHost")));
}

TEST_F(Environments, ParametersAreSignedSortedAndSentInTheirOwnOrder) {
    HttpParams params = {{"id", 7}, {"game", "Quillon"}};
    EXPECT_EQ(KavriCommonTool::GetHttpGetParamStr(params, 1700000000, DEV),
              "id=7&game=Quillon&_sign=d0321a00712971afef19b7127226b311&_time=1700000000");
    // The call above has added _sign to params itself, and parameters that already carry a
    // signature are refused.
    EXPECT_THROW(KavriCommonTool::AppendSignParamToForm(params, 1, DEV), std::invalid_argument);

    params = {{"flag", true}, {"none", nullptr}, {"part", 0.1f}, {"text", "a b&c"}};
    // The text is not URL-escaped, null becomes an empty value, and the float is written as 0.1,
    // without the digits it would have as a double.
    EXPECT_THAT(KavriCommonTool::GetHttpGetParamStr(params, 1, DEV),
                StartsWith("flag=True&none=&part=0.1&text=a b&c&_sign="));
    params.clear();
    // Without parameters nothing is signed, and neither _sign nor _time is added.
    EXPECT_EQ(KavriCommonTool::GetHttpGetParamStr(params, 1, DEV), "");
    EXPECT_TRUE(params.empty());
}

}  // namespace
}  // namespace KavriFramework
