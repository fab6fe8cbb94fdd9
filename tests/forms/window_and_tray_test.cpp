// The start-up step that shows the window or goes to the tray, the switches
// between the two, and the File menu's shortcuts.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QSignalSpy>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>

#include "actions/computer_action.h"
#include "actions/countdown_windows.h"
#include "actions/timer_control.h"
#include "editor/command_runner.h"
#include "editor/message_box_reporter.h"
#include "reception/test_window.h"

#include "tests/forms/form_fixture.h"

class WindowAndTray : public FormTest {
  protected:
    // Where a tray exists the window hides; elsewhere it is minimised so the user
    // can still reach it.
    void expectInTray() const {
        EXPECT_EQ(state.inTray, QStringLiteral("yes"));
        if (QSystemTrayIcon::isSystemTrayAvailable()) {
            EXPECT_FALSE(form->isVisible());
            EXPECT_TRUE(widget<QSystemTrayIcon>(*form, "RxTrayIcon1")->isVisible());
        } else {
            EXPECT_TRUE(form->isMinimized());
        }
    }
    void expectWindowShown() const {
        EXPECT_EQ(state.inTray, QStringLiteral("no"));
        EXPECT_TRUE(form->isVisible());
        EXPECT_FALSE(form->isMinimized());
        EXPECT_FALSE(widget<QSystemTrayIcon>(*form, "RxTrayIcon1")->isVisible());
    }
    // Once the editor shows, the status bar says for a while, in the interface's
    // words, that the remote needs the tray, and how to get there.
    void expectToldWhereTheRemoteWorks() const {
        EXPECT_EQ(form->statusBar()->currentMessage(),
                  QStringLiteral("The remote's commands run only while Quenda is in the tray: "
                                 "Файл \u25B8 Запустить ...."));
    }
};

TEST_F(WindowAndTray, TheStartUpStepShowsTheWindowAndStoresTheCursorPosition) {
    writeSettings(QString(), "no");
    start();
    platform.cursor = QPoint(321, 123);
    EXPECT_FALSE(form->isVisible()) << "the window waits for the start-up step";
    EXPECT_TRUE(widget<IntervalTimer>(*form, "Timer2")->enabled());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !state.inTray.isEmpty(); }, 2000));
    expectWindowShown();
    expectToldWhereTheRemoteWorks();
    EXPECT_EQ(form->mouseStart(), QPoint(321, 123));
    EXPECT_FALSE(widget<IntervalTimer>(*form, "Timer2")->enabled()) << "the step runs once";
}

TEST_F(WindowAndTray, LoadMinimizedStartsInTheTray) {
    writeSettings(QString(), "yes");
    start();
    platform.cursor = QPoint(5, 6);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !state.inTray.isEmpty(); }, 2000));
    expectInTray();
    EXPECT_EQ(form->mouseStart(), QPoint(5, 6));
    EXPECT_FALSE(widget<IntervalTimer>(*form, "Timer2")->enabled());
}

TEST_F(WindowAndTray, RunGoesToTheTrayAndTheTrayDoubleClickComesBack) {
    writeSettings(QString(), "no");
    start();
    showWindow();
    expectWindowShown();

    widget<QAction>(*form, "NRun")->trigger();
    expectInTray();

    form->statusBar()->clearMessage();
    form->RxTrayIcon1DblClick();
    expectWindowShown();
    expectToldWhereTheRemoteWorks();

    widget<QAction>(*form, "NRun")->trigger();
    expectInTray();
    form->RxTrayIcon1DblClick();
    expectWindowShown();
}

// Run with unsaved changes asks as closing does (nothing could ask in the tray):
// Cancel stays with them, Save writes them first, Discard puts the table back as its
// file holds it, empty for a table never saved.
TEST_F(WindowAndTray, RunWithUnsavedChangesAsksFirst) {
    startWithRemote();
    using U = Prompts::Unsaved;
    const struct {
        U answer;
        bool neverSaved;
        int nodes;
        const char* inTable;
    } cases[] = {{U::Cancel, false, 1 + Remote::kCount, "/tmp/new.wav"},
                 {U::Save, false, 1 + Remote::kCount, "/tmp/new.wav"},
                 {U::Discard, false, 1 + Remote::kCount, "/tmp/beep.wav"},
                 {U::Discard, true, 0, ""}};
    for (const auto& c : cases) {
        if (state.inTray == QLatin1String("yes")) {
            form->RxTrayIcon1DblClick();
        }
        writeCommandFile("remote.pci", Remote::kHeader, Remote::commands());
        prompts.openName = path("remote.pci");
        prompts.unsaved = U::Discard;
        widget<QAction>(*form, "Nopen")->trigger();
        clickNode(Remote::kKeys);
        widget<QAction>(*form, "Natt")->trigger();
        widget<QLineEdit>(*panel(), "Edit7")->setText(QStringLiteral("/tmp/new.wav"));
        if (c.neverSaved) {
            state.commandFilePath.clear();
        }
        const int asked = prompts.count(ScriptedPrompts::Kind::Unsaved);
        prompts.unsaved = c.answer;
        widget<QAction>(*form, "NRun")->trigger();
        const int at = int(&c - cases);
        EXPECT_EQ(prompts.count(ScriptedPrompts::Kind::Unsaved), asked + 1) << at;
        EXPECT_EQ(state.inTray == QLatin1String("yes"), c.answer != U::Cancel) << at;
        EXPECT_EQ(state.changed, c.answer == U::Cancel) << at;
        ASSERT_EQ(tree()->nodeCount(), c.nodes) << at;
        EXPECT_EQ(state.table.slot(Remote::kKeys).fileSound, c.inTable) << at;
        EXPECT_EQ(readBytes("remote.pci").contains("new.wav"), c.answer == U::Save) << at;
    }
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join('\n').toStdString();
    EXPECT_EQ(memoLines(), QStringList{QString()}) << "nothing of the dropped table shows";
}

// The tray icon's menu, as the user finds it in the tray: the cancel items only
// while a countdown or the sleep timer runs, each doing its job; "Show" brings the
// window back and "Quit" closes as the File menu's Exit does (unsaved changes asked).
TEST_F(WindowAndTray, TheTrayMenuShowsTheWindowCancelsWhatRunsAndQuits) {
    startWithRemote();
    widget<QAction>(*form, "NRun")->trigger();
    auto* menu = widget<QMenu>(*form, "TrayMenu");
    EXPECT_EQ(widget<QSystemTrayIcon>(*form, "RxTrayIcon1")->contextMenu(), menu);
    const auto shown = [&] {
        Q_EMIT menu->aboutToShow();
        QStringList names;
        for (QAction* action : menu->actions()) {
            if (action->isVisible() && !action->isSeparator()) {
                names << action->objectName();
            }
        }
        return names.join(' ');
    };
    const QString always = QStringLiteral("TrayShow TraySettings TrayTestIR TrayQuit");
    EXPECT_EQ(shown(), always);

    Command timer;
    timer.runAction = QStringLiteral("Timer");
    form->runner()->executor().actions.timer->run(timer);  // shows 0, then a step more
    form->runner()->executor().actions.timer->run(timer);
    Command shutdown;
    shutdown.runAction = QStringLiteral("Shutdown");
    // The countdown closes the timer window: the minutes it showed arm the expiry.
    form->runner()->executor().actions.computer->run(shutdown);
    ASSERT_TRUE(widget<IntervalTimer>(*form, "Timer5")->enabled());
    EXPECT_EQ(shown(), QStringLiteral("TrayShow TraySettings TrayTestIR TrayCancelShutdown "
                                      "TrayCancelTimer TrayQuit"));
    widget<QAction>(*form, "TrayCancelShutdown")->trigger();
    EXPECT_FALSE(form->runner()->ShutDownF()->Timer1->enabled());
    widget<QAction>(*form, "TrayCancelTimer")->trigger();
    EXPECT_FALSE(widget<IntervalTimer>(*form, "Timer5")->enabled());
    EXPECT_EQ(state.timerMinutesLeft, 0);
    EXPECT_EQ(shown(), always);
    EXPECT_TRUE(platform.calls.filter("power").isEmpty())
        << platform.calls.join(", ").toStdString();

    QSignalSpy settings(form.get(), &TForm1::settingsRequested);
    widget<QAction>(*form, "TraySettings")->trigger();
    EXPECT_EQ(settings.count(), 1);
    bool testWindowShown = false;
    QTimer::singleShot(0, form.get(), [&] {
        testWindowShown = form->runner()->TestF()->isVisible();
        form->runner()->TestF()->close();
    });
    widget<QAction>(*form, "TrayTestIR")->trigger();
    EXPECT_TRUE(testWindowShown);
    EXPECT_EQ(state.inTray, QStringLiteral("yes")) << "neither leaves the tray";

    widget<QAction>(*form, "TrayShow")->trigger();
    expectWindowShown();
    widget<QAction>(*form, "NRun")->trigger();
    state.changed = true;
    prompts.unsaved = Prompts::Unsaved::Cancel;
    widget<QAction>(*form, "TrayQuit")->trigger();
    EXPECT_EQ(prompts.count(ScriptedPrompts::Kind::Unsaved), 1);
    prompts.unsaved = Prompts::Unsaved::Discard;
    QTimer::singleShot(0, form.get(), [&] { widget<QAction>(*form, "TrayQuit")->trigger(); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_EQ(prompts.count(ScriptedPrompts::Kind::Unsaved), 2);
}

// The status bar's right end and the tray icon's tooltip say what the receiver does:
// listening on the device, then, once its line hangs up, missing and looked for.
TEST_F(WindowAndTray, TheStatusBarAndTheTrayTooltipSayWhatTheReceiverDoes) {
    startWithRemote();
    auto* status = widget<QLabel>(*form, "ReceiverStatus");
    const QString listening = QStringLiteral("Receiver: listening on ") + pty.devicePath();
    EXPECT_EQ(status->text(),
              QStringLiteral("Receiver: listening on ") + QFileInfo(pty.devicePath()).fileName());
    EXPECT_EQ(form->trayIcon()->toolTip(), QStringLiteral("Quenda\n") + listening);
    ASSERT_TRUE(pty.hangUp());
    // The whole path in the tooltips.
    EXPECT_TRUE(QTest::qWaitFor([&] { return status->toolTip().contains("is missing"); }, 5000))
        << status->toolTip().toStdString();
    EXPECT_TRUE(status->toolTip().contains(pty.devicePath())) << status->toolTip().toStdString();
    EXPECT_TRUE(form->trayIcon()->toolTip().endsWith(status->toolTip()));
    EXPECT_TRUE(status->text().contains("is missing")) << status->text().toStdString();
}

TEST_F(WindowAndTray, TheFileMenuHasTheStandardShortcuts) {
    startWithRemote();
    EXPECT_EQ(widget<QAction>(*form, "Nopen")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(widget<QAction>(*form, "Nsave")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(widget<QAction>(*form, "NsaveAs")->shortcut(),
              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    EXPECT_EQ(widget<QAction>(*form, "Nexit")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));

    // Pressed in the window, they reach their commands.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    const auto opened = [this] { return prompts.count(ScriptedPrompts::Kind::OpenFile); };
    const auto savedAs = [this] { return prompts.count(ScriptedPrompts::Kind::SaveFile); };
    QTest::keyClick(form.get(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(opened(), 1);
    QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(savedAs(), 1);
    QFile::remove(path("QUENDA.ini"));
    QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(QFile::exists(path("QUENDA.ini")));
    EXPECT_EQ(savedAs(), 1);
}

// An error while the program lives in the tray must not wait for a click: the remote
// is the user's only hand then. In the editor the box waits as it always has.
TEST_F(WindowAndTray, ErrorsWaitForAClickOnlyWhileTheEditorIsShown) {
    writeSettings(QString(), "no");
    start();
    showWindow();
    MessageBoxReporter reporter;
    reporter.useTray(state, widget<QSystemTrayIcon>(*form, "RxTrayIcon1"));
    QStringList waited;  // texts of boxes that held the caller until clicked
    const auto clickAwayModalBoxes = [&] {
        QTimer::singleShot(500, form.get(), [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                waited << box->text();
                box->accept();
            }
        });
    };
    clickAwayModalBoxes();
    reporter.report(QStringLiteral("File not found"));
    EXPECT_EQ(waited, QStringList{"File not found"});

    widget<QAction>(*form, "NRun")->trigger();
    clickAwayModalBoxes();
    reporter.report(QStringLiteral("'x' is not a valid integer value"));
    QTest::qWait(700);
    EXPECT_EQ(waited.size(), 1) << "a box in the tray waited for a click";
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        // Without a tray to notify in, the message stays on screen without waiting.
        bool shown = false;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            shown = shown || (box && box->isVisible() &&
                              box->text() == QLatin1String("'x' is not a valid integer value"));
        }
        EXPECT_TRUE(shown);
    }
}

// A termination signal or the end of the session: every event loop ends at once, a
// box waiting for a click included; unsaved edits are neither asked about nor saved;
// the platform lets go of whatever is held, and a shutdown countdown stops counting.
TEST_F(WindowAndTray, EndingWithoutQuestionsSavesNothingAndLetsGoOfTheDesktop) {
    startWithRemote();
    const QByteArray remote = readBytes("remote.pci");
    const QByteArray settings = readBytes("QUENDA.ini");
    state.changed = true;
    Command shutdown;
    shutdown.runAction = QStringLiteral("Shutdown");
    form->runner()->executor().actions.computer->run(shutdown);
    IntervalTimer* countdownTick = form->runner()->ShutDownF()->Timer1;
    ASSERT_TRUE(countdownTick->enabled());
    platform.calls.clear();

    MessageBoxReporter reporter;
    bool boxReturned = false;
    QTimer::singleShot(0, form.get(), [&] {
        QTimer::singleShot(300, form.get(), [&] { form->endWithoutQuestions(); });
        reporter.report(QStringLiteral("File not found"));  // waits for a click
        boxReturned = true;
    });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(boxReturned);
    EXPECT_EQ(prompts.count(ScriptedPrompts::Kind::Unsaved), 0);
    EXPECT_EQ(readBytes("remote.pci"), remote);
    EXPECT_EQ(readBytes("QUENDA.ini"), settings);
    EXPECT_TRUE(platform.calls.contains("releaseAll")) << platform.calls.join(", ").toStdString();
    EXPECT_FALSE(countdownTick->enabled());
    EXPECT_FALSE(widget<QSystemTrayIcon>(*form, "RxTrayIcon1")->isVisible());
}
