#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "reception/tutoring_dialog.h"
#include "support/find_widget.h"

namespace {

class TutoringTest : public ::testing::Test {
  protected:
    AppState state;
    QWidget mainWindow;
    TtutoringF dialog{state};
    QPushButton* restart = widget<QPushButton>(dialog, "Button1");  // "Заново"
    QPushButton* accept = widget<QPushButton>(dialog, "Button2");   // "Принять"
    QPushButton* erase = widget<QPushButton>(dialog, "Button3");    // "Удалить"
    QLabel* help = widget<QLabel>(dialog, "LabelHelp");

    void SetUp() override {
        state.table.setHeader("Remote");
        state.table.slot(state.table.addCommand("Play")).code = " old";
    }
    // How many panels are green; -1 when a panel is neither red nor green or the
    // green ones do not form a row from the left.
    int green() const {
        int n = 0;
        for (int i = 0; i < 5; ++i) {
            const QByteArray name = "L" + QByteArray::number(i + 1);
            const QColor c =
                widget<QFrame>(dialog, name.constData())->palette().color(QPalette::Window);
            if (c == QColor(0, 255, 0) && n == i) {
                ++n;
            } else if (c != QColor(255, 0, 0)) {
                return -1;
            }
        }
        return n;
    }
    // Opens the dialog modally for slot 1 and runs the steps inside its event loop.
    int runModal(const std::function<void()>& steps) {
        QTimer::singleShot(0, &dialog, [&] {
            steps();
            dialog.close();  // the close box, if the steps left it open
        });
        mainWindow.setGeometry(100, 50, 654, 442);
        mainWindow.show();  // framed: 2 pixels a side offscreen
        return dialog.NtutClick(mainWindow, 1);
    }
    std::vector<int> teach(const QStringList& codes) {
        std::vector<int> counts;
        for (const QString& code : codes) {
            dialog.learningStep(code);
            counts.push_back(green());
        }
        return counts;
    }
    void expectClosedState() {
        EXPECT_EQ(green(), 0);
        EXPECT_FALSE(accept->isEnabled() || erase->isEnabled());
        EXPECT_TRUE(state.learningMode.isEmpty() && state.learnedCode.isEmpty());
    }
};

}  // namespace

TEST_F(TutoringTest, AcceptAfterAReferenceAndFourEqualCodes) {
    expectClosedState();
    const int result = runModal([&] {
        // Whole windows: 658 - 309 = 349 halves to 174; the heights' difference
        // halved, plus 20; from the main window's frame at (98, 48).
        EXPECT_EQ(dialog.frameGeometry().topLeft(),
                  QPoint(98 + 174, 48 + (446 - dialog.frameGeometry().height()) / 2 + 20));
        // The line under the panels says what to do, with the buttons' own captions,
        // then counts the presses.
        EXPECT_EQ(help->text(),
                  QStringLiteral("Press \"Заново\", then the remote's button 5 times."));
        restart->click();
        EXPECT_EQ(state.learningMode, "y");
        EXPECT_TRUE(erase->isEnabled());
        EXPECT_EQ(help->text(), QStringLiteral("Received 0 of 5 presses."));
        EXPECT_EQ(teach({"A", "A", "B"}), (std::vector<int>{1, 2, 2}));
        EXPECT_EQ(help->text(),
                  QStringLiteral("Received 2 of 5 presses; another button's code was ignored."));
        EXPECT_EQ(teach({"A", "A"}), (std::vector<int>{3, 4}));
        EXPECT_EQ(help->text(), QStringLiteral("Received 4 of 5 presses."));
        QTest::mouseClick(accept, Qt::LeftButton);  // four are not enough
        ASSERT_TRUE(dialog.isVisible());
        EXPECT_EQ(teach({"A", "A"}), (std::vector<int>{5, 5}));
        EXPECT_EQ(help->text(),
                  QStringLiteral("All 5 presses received: press \"Принять\" to keep the code."));
        QTest::mouseClick(accept, Qt::LeftButton);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(state.table.slot(1).code, "A");
    EXPECT_TRUE(state.changed);
    expectClosedState();
}

TEST_F(TutoringTest, RestartTakesANewReferenceAndTheCloseBoxStoresNothing) {
    const int result = runModal([&] {
        restart->click();
        teach({"A", "A", "A"});
        restart->click();
        EXPECT_EQ(green(), 0);
        EXPECT_EQ(teach({"B", "A", "B", "B", "B", "B"}), (std::vector<int>{1, 1, 2, 3, 4, 5}));
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(state.table.slot(1).code, " old");
    EXPECT_FALSE(state.changed);
    expectClosedState();
}

TEST_F(TutoringTest, DeleteErasesTheCodeOnceRestartWasPressed) {
    const int result = runModal([&] {
        QTest::mouseClick(erase, Qt::LeftButton);  // disabled before "Заново"
        ASSERT_TRUE(dialog.isVisible());
        restart->click();
        QTest::mouseClick(erase, Qt::LeftButton);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(state.table.slot(1).code, QString());
    EXPECT_TRUE(state.changed);
    expectClosedState();
}

// Before the code is accepted the dialog warns, in the line under the panels, when
// another command has it already (deleted commands do not count) and when a command
// file would cut it; accepting stays possible, as two commands may share a button.
TEST_F(TutoringTest, CompleteCodeWarnsWhenBoundElsewhereOrTooLongToKeep) {
    const int pause = state.table.addCommand("Pause");
    state.table.slot(pause).name = "Pause";
    state.table.slot(pause).code = " 41";
    const int gone = state.table.addCommand("Gone");
    state.table.slot(gone).code = " 41";                   // no name: deleted
    const QString longCode = QString(" 4F").repeated(26);  // 78 characters
    const QString complete =
        QStringLiteral("All 5 presses received: press \"Принять\" to keep the code.");
    runModal([&] {
        restart->click();
        teach({" 41", " 41", " 41", " 41", " 41"});
        EXPECT_EQ(help->text(), complete + QStringLiteral("\nThis code already runs \"Pause\"."));
        EXPECT_EQ(help->palette().color(QPalette::WindowText), QColor(Qt::darkRed));
        EXPECT_TRUE(accept->isEnabled());

        restart->click();
        EXPECT_NE(help->palette().color(QPalette::WindowText), QColor(Qt::darkRed));
        teach({longCode, longCode, longCode, longCode, longCode});
        EXPECT_EQ(help->text(), complete + QStringLiteral("\nThis code has 78 characters; a "
                                                          "command file keeps 75, so after a save "
                                                          "it no longer matches."));

        restart->click();
        teach({" 42", " 42", " 42", " 42", " 42"});
        EXPECT_EQ(help->text(), complete) << "a code of its own warns of nothing";
        state.table.slot(1).code = " 42";  // the command's own code is no other's
        restart->click();
        teach({" 42", " 42", " 42", " 42", " 42"});
        EXPECT_EQ(help->text(), complete);
    });
}
