/*
 * Checks that creating a node whose type has a template clones that template under the given
 * parent, wired child included, and that creation gives null when the content holds no such
 * template.
 */
#include "framework/FrameworkTest.h"
#include "support/TestContent.h"

namespace KavriFramework {
namespace {

struct Spinner : TreeNodeMono {};
// These two have the names for which the tree knows a template.
struct NetworkStatePanel : TreeNodeMono {};
struct TextRenderToTexture : TreeNodeMono {};

class NodeTemplates : public FrameworkTest {
protected:
    NodeTemplates() {
        options.builtInFolder = content.BuiltIn();
        // The panel sits on the template's root object, and dragMonoChildList names the object
        // below it whose Spinner must become the panel's direct child node.
        content.Build({{"builtin/UI/NetworkStatePanel.xml", R"(<Object>
            <NetworkStatePanel dragMonoChildList="Wheel"/><Object name="Wheel"><Spinner/></Object></Object>)"}});
    }

    Testing::TestContent content;
};

TEST_F(NodeTemplates, ANodeIsClonedFromItsTemplateWithItsWiredChildrenOrNotMadeAtAll) {
    RegisterComponents<NetworkStatePanel, Spinner>();
    const auto panel = ITreeNodeExtend::Create<NetworkStatePanel>(root);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->GetTransform()->Parent(), root->GetTransform());
    const auto spinner = ITreeNodeExtend::FindDirectChild<Spinner>(panel);
    ASSERT_TRUE(spinner);
    EXPECT_EQ(spinner->GetTransform()->Parent(), panel->GetTransform());

    // A known type without its file gives null, not a bare node.
    EXPECT_FALSE(ITreeNodeExtend::Create<TextRenderToTexture>(root));
}

}  // namespace
}  // namespace KavriFramework
