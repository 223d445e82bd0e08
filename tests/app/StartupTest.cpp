// Start-up in a process of its own: the translations and the application's names are
// process-wide and must be seen as start-up leaves them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <memory>

#include "app/Startup.h"
#include "app/Unt_Main.h"
#include "platform/FakePlatform.h"

namespace {

class Startup : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // An English-speaking user: Qt's texts must come out in Chinese all the same.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        FakePlatform fake;
        main_.reset(StartKelvaro(*qApp));
    }
    static void TearDownTestSuite() { main_.reset(); }
    static std::unique_ptr<TFrmmain> main_;
};
std::unique_ptr<TFrmmain> Startup::main_;

TEST_F(Startup, QtDialogsSpeakChinese) {
    QFileDialog dialog(nullptr, QStringLiteral("保存"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    auto* lookIn = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"));
    auto* fileName = dialog.findChild<QLabel*>(QStringLiteral("fileNameLabel"));
    auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_TRUE(lookIn && fileName && buttons);
    EXPECT_EQ(lookIn->text(), QStringLiteral("查找范围："));
    EXPECT_EQ(fileName->text(), QStringLiteral("文件名称(&N)："));
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));

    QMessageBox box(QMessageBox::Information, QStringLiteral("提示"), QStringLiteral("文字"),
                    QMessageBox::Ok);
    EXPECT_EQ(box.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
    EXPECT_EQ(QLocale().language(), QLocale::Chinese);
}

TEST_F(Startup, WindowTitlesAreTheCaptionsAlone) {
    EXPECT_EQ(main_->windowTitle(), QStringLiteral("Kelvaro"));
    EXPECT_EQ(QApplication::applicationName(), QStringLiteral("Kelvaro"));
    // Qt appends a display name that was set to every window title ("客户服务 — Kelvaro");
    // one that was never set follows the application name.
    QApplication::setApplicationName(QStringLiteral("kelvaro-check"));
    EXPECT_EQ(QApplication::applicationDisplayName(), QStringLiteral("kelvaro-check"));
    QApplication::setApplicationName(QStringLiteral("Kelvaro"));
}

}  // namespace
