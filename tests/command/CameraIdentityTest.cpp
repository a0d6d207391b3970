// Model identification against the simulated camera.
#include <gtest/gtest.h>

#include "command/CameraIdentity.h"
#include "sim/Fault.h"
#include "support/EngineWorld.h"

namespace zz::test {
namespace {

// One parametrised case: the name the camera answers and what the identity must derive from it.
struct NameCase {
    const char* answered;  // what the camera's MD reply carries
    // 0 to 2 are supported models; 3 is the unsupported one, as the IsSupportedModel check below
    // shows.
    int model;
    const char* modelName;  // as kept by the identity: as the camera sent it
    // Expected sensor size; an unsupported name gets 2064 by 1544.
    int width;
    int height;
};

// Printing only the answered name keeps gtest's failure output short and tells the cases apart.
std::ostream& operator<<(std::ostream& out, const NameCase& c) {
    return out << '"' << c.answered << '"';
}

class IdentifyNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(IdentifyNameTest, NameGivesModelAndSensor) {
    const NameCase& c = GetParam();
    // Simulated model 0 is replaced by the fault text, so whatever the camera really is does not
    // matter.
    EngineWorld w(Link::kPty, 0);
    ASSERT_TRUE(w.Opened());
    sim::Fault reply;
    reply.kind = sim::FaultKind::kError;  // the text replaces the camera's own reply
    reply.mnemonic = "MD";
    reply.text = std::string("MD=") + c.answered;
    w.Camera()->SetFault(reply);

    EXPECT_TRUE(w.identity.IdentifyModel());
    EXPECT_EQ(w.identity.Model(), c.model);
    EXPECT_EQ(w.identity.ModelName(), c.modelName);
    EXPECT_EQ(w.identity.SensorWidth(), c.width);
    EXPECT_EQ(w.identity.SensorHeight(), c.height);
    // Supported exactly when the model is not 3, and model 1 alone answers IsModel1.
    EXPECT_EQ(w.identity.IsSupportedModel(), c.model != 3);
    EXPECT_EQ(w.identity.IsModel1(), c.model == 1);
    // Identification sends exactly one line, MD?, and nothing else.
    EXPECT_EQ(w.Camera()->ReceivedLines(), std::vector<std::string>{"MD?"});
    // An unknown name gives one warning that quotes the name as sent; a known one gives no
    // message.
    if (c.model == 3) {
        ASSERT_EQ(w.sink.messages.size(), 1u);
        EXPECT_EQ(w.sink.messages[0].text,
                  std::string("Unsupported model: \"") + c.modelName + "\"");
        EXPECT_EQ(w.sink.messages[0].icon, MsgIcon::Warning);
    } else {
        EXPECT_TRUE(w.sink.messages.empty());
    }
}

// The cases cover exact names, lower case and stray spaces that still match after normalising, and
// the -1 suffix accepted while -2 is not. Unknown names all fall to model 3.
INSTANTIATE_TEST_SUITE_P(
    Names, IdentifyNameTest,
    ::testing::Values(NameCase{"QR-880X-SLK", 0, "QR-880X-SLK", 2464, 2056},
                      NameCase{"QR-240X-HSLK", 1, "QR-240X-HSLK", 1456, 1088},
                      NameCase{"QR-460X-HSLK", 2, "QR-460X-HSLK", 2064, 1544},
                      NameCase{"QRIR-240X-HSLK-1", 1, "QRIR-240X-HSLK-1", 1456, 1088},
                      // Identified on the normalised name, kept and shown as sent.
                      NameCase{"qr-240x-hslk", 1, "qr-240x-hslk", 1456, 1088},
                      NameCase{"Qr-880x- SLK", 0, "Qr-880x- SLK", 2464, 2056},
                      NameCase{"xyz 1", 3, "xyz 1", 2064, 1544},
                      NameCase{"QR-240X-HSLK-2", 3, "QR-240X-HSLK-2", 2064, 1544},
                      NameCase{"XYZ", 3, "XYZ", 2064, 1544}));

// Each simulated model, 3 included, is identified as itself, and the kept name equals the camera's
// own.
TEST(CameraIdentityTest, SimulatedModelsIdentifyThemselves) {
    for (int model = 0; model <= 3; ++model) {
        SCOPED_TRACE(model);
        EngineWorld w(Link::kPty, model);
        ASSERT_TRUE(w.Opened());
        EXPECT_TRUE(w.identity.IdentifyModel());
        EXPECT_EQ(w.identity.Model(), model);
        EXPECT_EQ(w.identity.ModelName(), w.Camera()->ModelName());
    }
}

// Before any MD query the identity already reads as model 3 with an empty name and the default
// sensor.
TEST(CameraIdentityTest, BeforeIdentificationTheModelIsUnsupported) {
    EngineWorld w(Link::kPty, 0);
    EXPECT_EQ(w.identity.Model(), 3);
    EXPECT_EQ(w.identity.ModelName(), "");
    EXPECT_EQ(w.identity.SensorWidth(), 2064);
    EXPECT_EQ(w.identity.SensorHeight(), 1544);
    EXPECT_FALSE(w.identity.IsSupportedModel());
}

// With no reply the call fails, the earlier model and name stay, and the camera goes offline
// without a message.
TEST(CameraIdentityTest, NoAnswerKeepsThePreviousModel) {
    EngineWorld w(Link::kPty, 1);
    ASSERT_TRUE(w.Opened());
    ASSERT_TRUE(w.identity.IdentifyModel());
    ASSERT_EQ(w.identity.Model(), 1);

    sim::Fault silence;
    silence.kind = sim::FaultKind::kSilence;
    silence.mnemonic = "MD";
    w.Camera()->SetFault(silence);
    EXPECT_FALSE(w.identity.IdentifyModel());
    EXPECT_EQ(w.identity.Model(), 1);
    EXPECT_EQ(w.identity.ModelName(), "QR-240X-HSLK");
    EXPECT_FALSE(w.notifier.IsOnline());
    EXPECT_TRUE(w.sink.messages.empty());
}

// A reply for another mnemonic fails, leaves the never-identified model at 3, and gives one
// Communication Error<1> message.
TEST(CameraIdentityTest, AnswerForAnotherCommandIsNoIdentification) {
    EngineWorld w(Link::kPty, 2);
    ASSERT_TRUE(w.Opened());
    sim::Fault wrong;
    wrong.kind = sim::FaultKind::kWrongMnemonic;
    wrong.mnemonic = "MD";
    wrong.text = "VN";
    w.Camera()->SetFault(wrong);
    EXPECT_FALSE(w.identity.IdentifyModel());
    EXPECT_EQ(w.identity.Model(), 3);
    ASSERT_EQ(w.sink.messages.size(), 1u);
    EXPECT_EQ(w.sink.messages[0].caption, "Communication Error<1>");
}

// The Camera Link library path gives the same result as the pseudo-terminal path.
TEST(CameraIdentityTest, IdentifiesThroughCameraLinkLibrary) {
    EngineWorld w(Link::kCl11, 1);
    ASSERT_TRUE(w.Opened());
    EXPECT_TRUE(w.identity.IdentifyModel());
    EXPECT_EQ(w.identity.Model(), 1);
    EXPECT_EQ(w.identity.SensorWidth(), 1456);
}

}  // namespace
}  // namespace zz::test
