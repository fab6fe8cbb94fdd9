#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QSessionManager>
#include <cstdio>
#include <cstring>
#include <utility>

#include "actions/waiter.h"
#include "core/app_state.h"
#include "core/first_start.h"
#include "core/program_folder.h"
#include "core/program_identity.h"
#include "core/show_request.h"
#include "core/termination_signals.h"
#include "core/user_messages.h"
#include "editor/about_box.h"
#include "editor/command_runner.h"
#include "editor/dialog_prompts.h"
#include "editor/main_window.h"
#include "editor/message_box_reporter.h"
#include "platform/platform.h"
#include "settings/appearance.h"
#include "settings/properties_dialog.h"
#include "settings/qt_translation.h"

namespace {

const char* kUsage =
    "Usage: quenda [--help | --version]\n"
    "Drive the computer with an infrared remote control.\n"
    "Settings and command files live in $XDG_CONFIG_HOME/quenda (~/.config/quenda),\n"
    "or beside the program when a QUENDA.ini lies there.\n";

// Returns an exit code when the arguments end the program before it starts.
int handleArguments(int argc, char** argv) {
    if (argc < 2) {
        return -1;
    }
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("quenda %s\n", QUENDA_VERSION);
        return 0;
    }
    std::fputs(kUsage, stderr);
    return 2;
}

QString programFolder(const QString& executableDir, const Messages& messages,
                      ErrorReporter& errors) {
    const QString folder = ProgramFolder::resolve(executableDir, ProgramFolder::perUserDir());
    if (FirstStart::needed(folder)) {
        const QString error = FirstStart::prepare(folder, QLocale::system().name(), messages);
        if (!error.isEmpty()) {
            errors.report(error);
        }
    }
    return folder;
}

}  // namespace

int main(int argc, char** argv) {
    if (const int code = handleArguments(argc, argv); code >= 0) {
        return code;
    }
    // From here on SIGTERM, SIGINT and SIGHUP wait in a pipe for the event loop, which
    // ends the program as closing it does instead of leaving keys and buttons held.
    TerminationSignals::catchSignals();
    std::unique_ptr<Platform> platform = createPlatform();
    if (!platform->claimSingleInstance()) {
        // Another copy runs: it shows its window, this one ends without a word.
        ShowRequest::send();
        return 0;
    }
    ShowRequest::dropStale();
    QApplication app(argc, argv);
    QApplication::setApplicationName(ProgramIdentity::kTitle);
    QApplication::setQuitOnLastWindowClosed(false);
    // Read as soon as an event loop runs, a message box's of the start-up as well.
    TerminationSignals termination;
    TForm1* mainWindow = nullptr;
    bool ending = false;
    const auto endWithoutQuestions = [&](const char* why) {
        if (std::exchange(ending, true)) {
            return;
        }
        std::fprintf(stderr, "quenda: %s: ending without saving\n", why);
        if (mainWindow) {
            mainWindow->endWithoutQuestions();
        } else {
            QCoreApplication::exit(0);  // nothing pressed yet
        }
    };
    QObject::connect(&termination, &TerminationSignals::received, &app, [&](int signalNumber) {
        endWithoutQuestions(TerminationSignals::name(signalNumber));
    });
    // The session ends: nobody may be there to answer a question.
    QObject::connect(
        &app, &QGuiApplication::commitDataRequest, &app,
        [&](QSessionManager&) { endWithoutQuestions("the session ends"); }, Qt::DirectConnection);
    MessageBoxReporter errors;
    AppState state;
    state.programFolder = programFolder(QApplication::applicationDirPath(), state.messages, errors);
    state.settings.language = languageForLocale(QLocale::system().name());
    // The windows are created in a fixed order; the main window comes first.
    DialogPrompts prompts;
    TForm1 form1(state, *platform, errors, prompts);
    prompts.setWindow(&form1);
    mainWindow = &form1;
    // However the event loop ends (the window closed, a signal, the session's end),
    // the desktop is left with nothing held.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &form1, [&] { form1.leaveDesktop(); });
    // Said once the window is on the screen (asking the desktop, a second X connection
    // and the system bus, does not hold up the start), normally in the language the
    // start puts in. Connected at once: an error box while the other windows
    // are made runs the start-up step already.
    // Another start brings the window out of the tray, once the start-up step has put
    // it where the settings say.
    ShowRequest showRequests;
    QObject::connect(&showRequests, &ShowRequest::requested, &form1,
                     &TForm1::showWindowFromOutside);
    QObject::connect(
        &form1, &TForm1::startupStepDone, &form1,
        [&] {
            showRequests.listen();
            const QString off =
                UserMessages::desktopActionsOff(state.messages, platform->capabilities());
            if (!off.isEmpty()) {
                errors.report(off);
            }
            if (const QString why = platform->singleInstanceUnchecked(); !why.isEmpty()) {
                errors.report(state.messages.text(Messages::Id::InstanceUnchecked).arg(why));
            }
        },
        Qt::QueuedConnection);
    errors.useTray(state, form1.trayIcon());
    TAboutF aboutF(state, &form1);
    // Every window registers with the appearance: the main window brings its dialogs,
    // the on-screen windows have no parent, the settings dialog registers itself.
    Appearance appearance(state, errors);
    appearance.registerWindow(&form1);
    for (QWidget* window : form1.runner()->onScreenWindows()) {
        appearance.registerWindow(window);
    }
    SleepingWaiter portPause;
    TPropertiesF propertiesF(form1, state, *platform, errors, prompts, appearance, portPause);
    // The receiver's state speaks the language too, and so do Qt's own dialogs.
    QtTranslation qtTranslation;
    QObject::connect(&appearance, &Appearance::languageApplied, &form1, [&] {
        form1.showReceiverState();
        qtTranslation.use(state.settings.language);
    });
    // Once every window exists: the language (the windows' texts and the messages),
    // then the overlay font.
    appearance.applyLanguage();
    appearance.applyOverlayFont();
    QObject::connect(&form1, &TForm1::settingsRequested, &propertiesF, &TPropertiesF::NParamClick);
    QObject::connect(&form1, &TForm1::aboutRequested, &aboutF, [&] { aboutF.NaboutClick(form1); });
    if (ending) {
        return 0;  // ended while the windows were made: the event loop is not started
    }
    return QApplication::exec();
}
