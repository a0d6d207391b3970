// The communication dialog's "Network (RFC 2217)" category: the host:port entry in the port
// list's place, opened through a real ser2net on 127.0.0.1 in front of a second simulated camera.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <memory>

#include "CommunicationWorld.h"
#include "settings/SettingsStore.h"
#include "sim/SimulatedPort.h"
#include "support/Ser2net.h"
#include "support/TempDir.h"

namespace zz::test {
namespace {

using D = CCommunicationDialog;

class CommunicationNetwork : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Ser2net::Installed()) GTEST_SKIP() << "ser2net is not installed (scripts/deps)";
        ASSERT_TRUE(farCamera.IsReady()) << farCamera.LastError();
        ASSERT_EQ(farCamera.Camera().Evaluate("BL=21"), "COMPLETE");
    }
    Core& core() { return *w.world.core; }
    QLineEdit* Entry() const { return w.Ctrl<QLineEdit>(D::kNetworkAddressId); }
    // The user types into the entry and presses Enter.
    void Type(const QString& text) {
        Entry()->setFocus();
        Entry()->setText(text);
        QTest::keyClick(Entry(), Qt::Key_Return);
    }
    bool Visible(int ctrlId) const { return w.dialog->Control(ctrlId)->isVisibleTo(w.dialog.get()); }

    TempDir dir{"zz-gui-network"};
    // The camera behind the server: another model than the one the tool starts on.
    sim::SimulatedPort farCamera{2};
    CommunicationWorld w;
};

TEST_F(CommunicationNetwork, TheCategoryTakesAnAddressOpensItAndReadsTheCamera) {
    Ser2net server(dir.Path(), farCamera.DevicePath(), Ser2net::Kind::Rfc2217);
    ASSERT_TRUE(server.Ready()) << server.Log();
    w.world.StartSimulated(0);
    ASSERT_EQ(w.List(D::kCategoryId)->itemText(kModeNetwork), QStringLiteral("Network (RFC 2217)"));

    // Without an address nothing is opened and nothing is shown but the empty entry.
    w.Choose(D::kCategoryId, kModeNetwork);
    EXPECT_TRUE(w.world.sink.messages.empty());
    EXPECT_EQ(core().channel.Mode(), kModeNetwork);
    EXPECT_FALSE(core().channel.IsOpen());
    EXPECT_TRUE(Visible(D::kNetworkAddressId));
    EXPECT_FALSE(Visible(D::kPortId));
    EXPECT_EQ(Entry()->text(), QString());

    const QString address = QStringLiteral("127.0.0.1:%1").arg(server.Port());
    Type(address);
    EXPECT_TRUE(w.world.sink.messages.empty()) << w.world.sink.messages.front().text;
    EXPECT_TRUE(core().channel.IsOpen());
    EXPECT_EQ(core().channel.NetworkAddress(), address.toStdString());
    EXPECT_EQ(core().identity.Model(), 2) << "the camera behind the server answered";
    EXPECT_GT(w.CountMessage(QStringLiteral("BL=21")), 0) << "and was read again";
    EXPECT_EQ(w.LineText(), QStringLiteral("Online"));
    EXPECT_EQ(w.DeviceText(), QStringLiteral("RFC 2217: the baud rate is set on the far port"));
    EXPECT_EQ(Entry()->text(), address);

    // Back to the COM port and again to the network: the remembered address opens at once.
    w.Choose(D::kCategoryId, kModeCom);
    EXPECT_TRUE(Visible(D::kPortId));
    EXPECT_FALSE(Visible(D::kNetworkAddressId));
    w.Choose(D::kCategoryId, kModeNetwork);
    EXPECT_TRUE(core().channel.IsOpen());
    EXPECT_EQ(core().identity.Model(), 2);
}

TEST_F(CommunicationNetwork, AnEntryThatIsNoAddressIsRefusedAndAClosedPortSaysWhy) {
    w.world.StartSimulated(0);
    w.Choose(D::kCategoryId, kModeNetwork);

    Type(QStringLiteral("line3-pc"));
    ASSERT_EQ(w.world.sink.messages.size(), 1u);
    EXPECT_NE(w.world.sink.messages[0].text.find("names no port"), std::string::npos);
    EXPECT_EQ(core().channel.NetworkAddress(), "");

    w.world.sink.Clear();
    const int port = FreeLoopbackPort();
    Type(QStringLiteral("tcp://127.0.0.1:%1").arg(port));
    ASSERT_FALSE(w.world.sink.messages.empty());
    EXPECT_NE(w.world.sink.messages[0].text.find("Connection refused"), std::string::npos)
        << w.world.sink.messages[0].text;
    EXPECT_FALSE(core().channel.IsOpen());
    EXPECT_EQ(w.DeviceText(), QStringLiteral("Raw TCP: the baud rate is the server's"));
    EXPECT_EQ(w.LineText(), QStringLiteral("Offline"));
}

}  // namespace
}  // namespace zz::test
