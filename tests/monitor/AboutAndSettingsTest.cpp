// The About box and the window settings in the per-user store.

#include "CAboutDlg.h"
#include "TessickSettings.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The dialog is built without being shown; the test reads its title and the two labels through
// their accessors, and finds the button box as a child widget.
TEST(AboutBox, ShowsNameVersionAndOk) {
    CAboutDlg about;
    EXPECT_EQ(about.windowTitle(), "About Tessick");
    EXPECT_EQ(about.NameLabel()->text(),
              "TELVA-AB-RIO-VOZI Diagnostic Counter Monitor Utility Ver");
    EXPECT_EQ(about.VersionLabel()->text(), "4.3.2");
    auto* buttons = about.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->standardButtons(), QDialogButtonBox::Ok);
}

// Each test gets a settings store of its own in a temporary folder.
class SettingsStore : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Pointing the user scope of both the native and INI formats at the temporary folder keeps
        // the tests off the real per-user store; it has to happen before any QSettings object is
        // made.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    }
    QTemporaryDir dir;
};

TEST_F(SettingsStore, DefaultsWhenNothingIsStored) {
    // With nothing stored, each of the four values takes its default.
    EXPECT_EQ(ReadWindowSettings(), (WindowRect{20, 20, 480, 450}));
}

TEST_F(SettingsStore, ValuesLiveUnderTheCompanyApplicationAndSection) {
    WriteWindowSettings({11, 22, 633, 544});
    // Opening the store under the same organization and application names shows the key each value
    // is written under.
    QSettings raw(QStringLiteral("Brenmoor"), QStringLiteral("TELVA-AB-RIO"));
    EXPECT_EQ(raw.value("TelvaAbRioTessick/Settings/WinMinX").toInt(), 11);
    EXPECT_EQ(raw.value("TelvaAbRioTessick/Settings/WinMinY").toInt(), 22);
    EXPECT_EQ(raw.value("TelvaAbRioTessick/Settings/WinMaxX").toInt(), 633);
    EXPECT_EQ(raw.value("TelvaAbRioTessick/Settings/WinMaxY").toInt(), 544);
    EXPECT_EQ(ReadWindowSettings(), (WindowRect{11, 22, 633, 544}));
}

TEST_F(SettingsStore, AMissingValueTakesItsOwnDefault) {
    {
        // The inner scope destroys this QSettings before the read, so its value has been written
        // out by then.
        QSettings raw(QStringLiteral("Brenmoor"), QStringLiteral("TELVA-AB-RIO"));
        raw.setValue("TelvaAbRioTessick/Settings/WinMaxX", 700);
    }
    // Only WinMaxX is stored, so it reads back as 700 while the other three keep 20, 20 and 450.
    EXPECT_EQ(ReadWindowSettings(), (WindowRect{20, 20, 700, 450}));
}

} // namespace
