// The unsupported-model message is modal only to the engine's own window: while it is open the
// other windows go on working and read the model, so the identification has to be in place
// before the message is shown.
#include <gtest/gtest.h>

#include "command/CameraIdentity.h"
#include "sim/Fault.h"
#include "support/EngineWorld.h"

namespace zz::test {
namespace {

// Notes what the identity holds at the moment each message is shown.
class ModelProbeSink : public MessageSink {
public:
    MsgAnswer Show(const std::string& text, const std::string&, MsgIcon icon, MsgButtons) override {
        texts.push_back(text);
        icons.push_back(icon);
        if (identity) seen.emplace_back(identity->Model(), identity->ModelName());
        return MsgAnswer::Ok;
    }
    const CameraIdentity* identity = nullptr;
    std::vector<std::string> texts;
    std::vector<MsgIcon> icons;
    std::vector<std::pair<int, std::string>> seen;
};

TEST(CameraIdentityMessageTest, UnsupportedModelIsInPlaceWhileItsMessageIsOpen) {
    sim::SimulatedPort port(1);
    ASSERT_TRUE(port.IsReady()) << port.LastError();
    TempDir dir{"zz-engine"};
    ModelProbeSink sink;
    SettingsStore settings(dir.File("settings.conf"));
    SerialChannel channel(settings, sink);
    OnlineStatusNotifier notifier;
    Command command(channel, notifier, sink);
    CameraIdentity identity(command, sink);
    sink.identity = &identity;
    ASSERT_TRUE(channel.OpenPath(port.DevicePath(), 115200));

    ASSERT_TRUE(identity.IdentifyModel());
    ASSERT_EQ(identity.Model(), 1);
    EXPECT_TRUE(sink.texts.empty());

    sim::Fault reply;
    reply.kind = sim::FaultKind::kError;  // the text replaces the camera's own reply
    reply.mnemonic = "MD";
    reply.text = "MD=XYZ";
    port.Camera().SetFault(reply);
    EXPECT_TRUE(identity.IdentifyModel());
    ASSERT_EQ(sink.texts, std::vector<std::string>{"Unsupported model: \"XYZ\""});
    EXPECT_EQ(sink.icons, std::vector<MsgIcon>{MsgIcon::Warning});
    ASSERT_EQ(sink.seen.size(), 1u);
    EXPECT_EQ(sink.seen[0].first, 3);
    EXPECT_EQ(sink.seen[0].second, "XYZ");
    EXPECT_EQ(identity.Model(), 3);
    EXPECT_EQ(identity.ModelName(), "XYZ");
    EXPECT_EQ(identity.SensorWidth(), 2064);
    channel.Close();
}

}  // namespace
}  // namespace zz::test
