#include "editor/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

#include "actions/volume_control.h"
#include "core/program_identity.h"
#include "core/startup.h"
#include "core/user_messages.h"
#include "core/window_grip.h"
#include "editor/command_editor.h"
#include "editor/command_files.h"
#include "editor/command_runner.h"
#include "editor/command_tree.h"
#include "editor/main_menus.h"
#include "editor/property_panel.h"
#include "editor/tray_icon.h"
#include "reception/test_window.h"
#include "reception/tutoring_dialog.h"

namespace {

const QString& kTitle = ProgramIdentity::kTitle;
constexpr int kPropertyPaneMinimum = 433;  // the tree's width plus this bounds the window
constexpr int kMinimumHeight = 200;
constexpr int kHintMs = 15000;  // how long the status bar tells where the remote works

}  // namespace

TForm1::TForm1(AppState& state, Platform& platform, ErrorReporter& errors, Prompts& prompts,
               QWidget* parent)
    : QMainWindow(parent), state_(state), platform_(platform), errors_(errors) {
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(kTitle);
    setGeometry(111, 115, 654, 442);
    QFont font = this->font();
    font.setPixelSize(11);
    setFont(font);
    buildPanes();
    menu_ = std::make_unique<TMainMenus>(*this);
    applyMenuEnabling();
    buildTimers();
    rememberTreeWidth();
    setWindowIcon(QIcon(ProgramIdentity::kIconPath));
    RxTrayIcon1 = new TTrayIcon(*this);
    connect(RxTrayIcon1, &TTrayIcon::doubleClicked, this, &TForm1::RxTrayIcon1DblClick);
    state_.timerMinutesLeft = 0;
    files_ = std::make_unique<CommandFiles>(
        state_, errors_, prompts,
        CommandFiles::Window{[this] { return menu_->NsaveAs->text(); },
                             [this] { return currentGeometry(); }});
    buildEditor(prompts);
    connectTreeKeys();
    runStartup();
    connectMenus();
    if (TreeView1->nodeCount() == 0) {
        ListViewPanel->setEditing(false);
    }
    // Only now: a message box of the start-up runs an event loop of its own, and the
    // start-up step uses the runner made above.
    Timer2->setEnabled(true);
}

TForm1::~TForm1() = default;

// The serial port opens as part of the start-up, right after the command file.
void TForm1::connectReception() {
    runner_ = std::make_unique<TCommandRunner>(
        *this,
        TCommandRunner::Parts{*TreeView1, *ListViewPanel, RxTrayIcon1, *Timer1, *Timer5, *TimerIcon,
                              *TimerMouseMove, *TimerVolConst,
                              [this] { return editor_->cancelCaption(); }},
        state_, platform_, errors_);
    ReceiverState& receiver = runner_->reception().receiverState();
    connect(&receiver, &ReceiverState::changed, this, &TForm1::showReceiverState);
    if (!port_) {
        receiver.notSet();
    }
    if (port_ && !runner_->openPort(*port_)) {
        // Said once the event loop runs: the start has then put the language into
        // the menus and the messages, once every window existed.
        const int retryMs =
            runner_->reception().link().waitingForDevice() ? SerialLink::kRetryMs : 0;
        QTimer::singleShot(
            0, this, [this, device = port_->device, reason = runner_->portError(), retryMs] {
                const QString where = menu_->Nfile->title().remove(QLatin1Char('&')) +
                                      QStringLiteral(" \u25B8 ") + menu_->NParam->text();
                const QString advice = runner_->reception().receiverState().advice();
                reportAtStart(
                    UserMessages::portDidNotOpen(state_.messages, device, reason, where, retryMs) +
                    (advice.isEmpty() ? QString() : QLatin1Char('\n') + advice));
            });
    }
}

void TForm1::buildEditor(Prompts& prompts) {
    editor_ = new TCommandEditor({*this, *TreeView1, *ListViewPanel, *StatusBar1, Memo2, *files_},
                                 state_, platform_, errors_, prompts);
    connect(editor_, &TCommandEditor::windowCaptionsRefilled, this,
            &TForm1::windowCaptionsRefilled);
    connect(editor_, &TCommandEditor::tableReloaded, this, &TForm1::reloadTree);
    // The reminder of the tray gives way to the pointer position the user asked for.
    connect(editor_, &TCommandEditor::positionReadoutStarted, statusBar(),
            &QStatusBar::clearMessage);
    connect(editor_, &TCommandEditor::headerCreated, this, [this] {
        menus_.headerCreated();
        applyMenuEnabling();
    });
}

void TForm1::connectMenus() {
    const TMainMenus& m = *menu_;
    const std::pair<QAction*, void (TForm1::*)()> own[] = {
        {m.Nopen, &TForm1::NopenClick},         {m.Nsave, &TForm1::NsaveClick},
        {m.NsaveAs, &TForm1::NsaveAsClick},     {m.NRun, &TForm1::NRunClick},
        {m.Nexit, &TForm1::NexitClick},         {m.NTestIR, &TForm1::NTestIRClick},
        {m.Ntut, &TForm1::NtutClick},           {m.N3, &TForm1::NtutClick},
        {m.NParam, &TForm1::settingsRequested}, {m.Nabout, &TForm1::aboutRequested}};
    for (const auto& [action, handler] : own) {
        connect(action, &QAction::triggered, this, handler);
    }
    const std::pair<QAction*, void (TCommandEditor::*)()> editing[] = {
        {m.Nnpu, &TCommandEditor::NnpuClick}, {m.Nnco, &TCommandEditor::NncoClick},
        {m.N2, &TCommandEditor::NncoClick},   {m.N8, &TCommandEditor::N8Click},
        {m.N9, &TCommandEditor::N9Click},     {m.Natt, &TCommandEditor::NattClick},
        {m.N1, &TCommandEditor::NattClick}};
    for (const auto& [action, handler] : editing) {
        connect(action, &QAction::triggered, editor_, handler);
    }
    connect(m.Nser, &QMenu::aboutToShow, this, &TForm1::NserClick);

    const std::pair<QAction*, void (TForm1::*)()> tray[] = {
        {m.TrayShow, &TForm1::showWindowFromOutside},
        {m.TraySettings, &TForm1::settingsRequested},
        {m.TrayTestIR, &TForm1::NTestIRClick},
        {m.TrayQuit, &TForm1::NexitClick}};
    for (const auto& [action, handler] : tray) {
        connect(action, &QAction::triggered, this, handler);
    }
    connect(m.TrayCancelShutdown, &QAction::triggered, this,
            [this] { runner_->cancelCountdown(); });
    connect(m.TrayCancelTimer, &QAction::triggered, this, [this] { runner_->cancelTimer(); });
    connect(m.TrayMenu, &QMenu::aboutToShow, this, &TForm1::TrayMenuPopup);
    RxTrayIcon1->setContextMenu(m.TrayMenu);
}

void TForm1::TrayMenuPopup() {
    menu_->TrayCancelShutdown->setVisible(runner_->countdownRunning());
    menu_->TrayCancelTimer->setVisible(runner_->timerRunning());
}

void TForm1::NTestIRClick() {
    runner_->TestF()->NTestIRClick(*this);
}

void TForm1::NtutClick() {
    const int slot = TreeView1->selectedIndex();
    if (slot > 0 && runner_->tutoringF()->NtutClick(*this, slot) == QDialog::Accepted) {
        ShowProperties();
    }
}

void TForm1::buildPanes() {
    TreeViewPanel = new QWidget(this);
    TreeViewPanel->setObjectName(QStringLiteral("TreeViewPanel"));
    auto* treeLayout = new QVBoxLayout(TreeViewPanel);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    TreeView1 = new TCommandTree(TreeViewPanel);
    treeLayout->addWidget(TreeView1);
    ListViewPanel = new TPropertyPanel(this);

    Splitter = new QSplitter(Qt::Horizontal, this);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    Splitter->setHandleWidth(2);
    Splitter->setChildrenCollapsible(false);
    Splitter->addWidget(TreeViewPanel);
    Splitter->addWidget(ListViewPanel);
    Splitter->setStretchFactor(1, 1);
    Splitter->setSizes({150, width() - 152});
    setCentralWidget(Splitter);
    connect(Splitter, &QSplitter::splitterMoved, this, &TForm1::SplitterMoved);

    StatusBar1 = new QLabel(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->addWidget(StatusBar1, 1);
    ReceiverStatus = new QLabel(this);
    ReceiverStatus->setObjectName(QStringLiteral("ReceiverStatus"));
    statusBar()->addPermanentWidget(ReceiverStatus);
    statusBar()->setFixedHeight(19);
    statusBar()->setSizeGripEnabled(false);

    connect(TreeView1, &QTreeWidget::currentItemChanged, this, &TForm1::TreeView1Change);
    connect(TreeView1, &QTreeWidget::itemPressed, this, [this] { TreeView1Click(); });
    connect(TreeView1, &TCommandTree::contextMenuWanted, this, [this](const QPoint& at) {
        PopupMenu1Popup();
        menu_->PopupMenu1->exec(at);
    });
}

// Enter, a double click, F2 and Delete do what the context menu's items do.
void TForm1::connectTreeKeys() {
    connect(TreeView1, &TCommandTree::propertiesWanted, this, [this] {
        if (ShowProperties() && TreeView1->selectedIndex() > 0) {
            editor_->NattClick();
        }
    });
    connect(TreeView1, &TCommandTree::renameWanted, editor_, &TCommandEditor::N8Click);
    connect(TreeView1, &TCommandTree::deleteWanted, editor_, &TCommandEditor::N9Click);
}

// Said once each time the editor shows, in the status bar: a box would be in the way.
void TForm1::sayRemoteRunsFromTray() {
    const QString runInTray = menu_->Nfile->title().remove(QLatin1Char('&')) +
                              QStringLiteral(" \u25B8 ") + menu_->NRun->text();
    statusBar()->showMessage(state_.messages.text(Messages::Id::RemoteRunsFromTray).arg(runInTray),
                             kHintMs);
}

QSystemTrayIcon* TForm1::trayIcon() const {
    return RxTrayIcon1;
}

void TForm1::showReceiverState() {
    const ReceiverState& receiver = runner_->reception().receiverState();
    // The device by its last part, so that the status bar's notes keep their room;
    // the whole path is in the tooltips.
    ReceiverStatus->setText(receiver.shortLine());
    ReceiverStatus->setToolTip(receiver.detail());
    const QString detail = receiver.detail();
    RxTrayIcon1->setToolTip(detail.isEmpty() ? kTitle : kTitle + QLatin1Char('\n') + detail);
}

void TForm1::setRecognitionInterval(int ms) {
    Timer1->setInterval(ms);
}

void TForm1::buildTimers() {
    const auto timer = [this](int ms, const char* name) {
        auto* made = new IntervalTimer(ms, this);
        made->setObjectName(QLatin1String(name));
        return made;
    };
    Timer1 = timer(100, "Timer1");
    Timer2 = timer(1, "Timer2");
    Timer5 = timer(60000, "Timer5");
    TimerIcon = timer(100, "TimerIcon");
    TimerMouseMove = timer(1, "TimerMouseMove");
    TimerVolConst = timer(250, "TimerVolConst");
    connect(Timer2, &IntervalTimer::timeout, this, &TForm1::Timer2Timer);
}

void TForm1::runStartup() {
    CollectingReporter said;
    const StartupResult startup = Startup::run(state_, said);
    for (const QString& message : said.messages) {
        reportAtStart(message);
    }
    applyGeometry(startup);
    TreeView1->rebuild(state_.table);
    port_ = startup.port;
    connectReception();
    Timer1->setInterval(startup.recognitionIntervalMs);
}

void TForm1::applyGeometry(const StartupResult& startup) {
    const SettingsFile::ReadGeometry& g = startup.geometry;
    if (g.left || g.top) {
        move(g.left.value_or(x()), g.top.value_or(y()));
    }
    if (g.rightPanelW || g.rightPanelH) {
        resize(g.rightPanelW.value_or(width()), g.rightPanelH.value_or(height()));
    }
    if (g.leftPanelW) {
        Splitter->setSizes({*g.leftPanelW, qMax(0, Splitter->width() - *g.leftPanelW - 2)});
        TreeViewPanel->resize(*g.leftPanelW, TreeViewPanel->height());
    }
    rememberTreeWidth();
    if (g.left || g.top) {
        keepAGripOnScreen();
    }
}

// A place stored on a screen that is gone, or typed by hand, would put the window
// where no one can reach it.
void TForm1::keepAGripOnScreen() {
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        screens << screen->availableGeometry();
    }
    move(WindowGrip::kept(pos(), size(), screens));
}

// A load selects the header, which counts as a selection change. A learning
// dialog still open would otherwise teach whatever command now sits in its slot.
// The pane shows the header (an empty summary, empty controls) instead of a
// command of the table that was replaced; the menu items stay as they were, as
// after any load.
void TForm1::reloadTree() {
    ListViewPanel->dropWaitingSummary();  // the memo is emptied below
    if (runner_) {
        runner_->tutoringF()->tableReplaced();
    }
    TreeView1->rebuild(state_.table);
    TreeView1->selectIndex(0);  // also when the file holds the header alone
    TreeView1Change();
    if (TreeView1->nodeCount() > 0) {
        ListViewPanel->showHeaderOnly(state_.table.slot(0));
    }
}

// The lowest window still shows the property panel's last row whole: the bound is
// raised above 200 pixels where the menu bar, the status bar and the rows need it.
void TForm1::rememberTreeWidth() {
    treeWidth_ = TreeViewPanel->width();
    const int rows =
        menuBar()->sizeHint().height() + statusBar()->height() + ListViewPanel->rowsHeight();
    setMinimumSize(treeWidth_ + kPropertyPaneMinimum, qMax(kMinimumHeight, rows));
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    rememberTreeWidth();
}

void TForm1::SplitterMoved() {
    rememberTreeWidth();
    if (ListViewPanel->editingWidth() < kPropertyPaneMinimum) {
        resize(TreeView1->width() + kPropertyPaneMinimum, height());
    }
}

WindowGeometry TForm1::currentGeometry() const {
    return {x(), y(), TreeViewPanel->width(), TreeViewPanel->height(), width(), height()};
}

QString TForm1::statusText() const {
    return StatusBar1->text();
}

void TForm1::applyMenuEnabling() {
    menu_->apply(menus_);
}

// A program started straight into the tray, with the session for instance, has nobody
// at the screen to answer a box: what its start has to say waits for the tray icon and
// comes as its notifications.
void TForm1::reportAtStart(const QString& message) {
    if (!startupStepDone_ && state_.settings.loadMinimized == Vocabulary::kYes) {
        heldMessages_ << message;
    } else {
        errors_.report(message);
    }
}

void TForm1::Timer2Timer() {
    startupStepDone_ = true;
    if (state_.settings.loadMinimized == Vocabulary::kYes) {
        hide();
        RxTrayIcon1->showOrMinimise();
        state_.setLivesInTray(true);
        // Started straight into the tray, with the session for instance: the volume
        // steps start from the output's volume, not from silence.
        runner_->volume().takeReference();
        for (const QString& message : std::exchange(heldMessages_, {})) {
            errors_.report(message);
        }
    } else {
        show();
        RxTrayIcon1->hide();
        state_.setLivesInTray(false);
        sayRemoteRunsFromTray();
    }
    // Read once the window is on the screen: the first question to the desktop
    // opens a connection of the platform's own to the X server.
    mouseStart_ = platform_.cursorPos();
    Timer2->setEnabled(false);
    Q_EMIT startupStepDone();
}

// Unsaved changes are settled first, as before closing: in the tray no question may
// wait for an answer, so nothing could ask about them there.
void TForm1::NRunClick() {
    editor_->commitFieldBeingEdited();
    bool discarded = false;
    if (!files_->settleUnsavedChanges(&discarded)) {
        return;
    }
    if (discarded) {
        revertToCommandFile();
    }
    RxTrayIcon1->showOrMinimise();
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        hide();
    }
    state_.setLivesInTray(true);
    runner_->volume().takeReference();
}

void TForm1::RxTrayIcon1DblClick() {
    state_.setLivesInTray(false);
    runner_->leftTray();
    showNormal();
    activateWindow();
    RxTrayIcon1->hide();
    sayRemoteRunsFromTray();
}

void TForm1::showWindowFromOutside() {
    if (state_.livesInTray()) {
        RxTrayIcon1DblClick();
        return;
    }
    if (isMinimized()) {
        showNormal();
    }
    show();
    raise();
    activateWindow();
}

void TForm1::NexitClick() {
    close();
}

void TForm1::closeEvent(QCloseEvent* event) {
    editor_->commitFieldBeingEdited();
    // Changes that no save has settled, the settings' too: ask whether to save them first.
    if (!files_->settleBeforeClosing()) {
        event->ignore();
        return;
    }
    event->accept();
    runner_->closePort();
    RxTrayIcon1->hide();
    QApplication::quit();
}

void TForm1::endWithoutQuestions() {
    leaveDesktop();
    RxTrayIcon1->hide();
    // Every event loop ends, a message box's as well.
    QCoreApplication::exit(0);
}

void TForm1::leaveDesktop() {
    runner_->closePort();
    platform_.releaseAll();
    runner_->stopDyingCountdowns();
}

void TForm1::NopenClick() {
    editor_->commitFieldBeingEdited();
    const QString path = files_->askOpenName();
    if (path.isEmpty() || !files_->settleUnsavedChanges()) {
        return;
    }
    loadCommandFile(path);
}

bool TForm1::loadCommandFile(const QString& path) {
    if (!files_->load(path)) {
        return false;
    }
    reloadTree();
    return true;
}

void TForm1::NsaveClick() {
    editor_->commitFieldBeingEdited();
    files_->save();
}

void TForm1::NsaveAsClick() {
    editor_->commitFieldBeingEdited();
    files_->saveAs();
}

bool TForm1::mayReplaceTable() {
    editor_->commitFieldBeingEdited();
    return files_->mayReplaceTable();
}

void TForm1::revertToCommandFile() {
    if (!state_.commandFilePath.isEmpty()) {
        loadCommandFile(state_.commandFilePath);
        return;
    }
    state_.table.clear();
    state_.changed = false;
    reloadTree();
    ListViewPanel->clearSummary();
    ListViewPanel->setEditing(false);
    StatusBar1->clear();
    menus_ = MenuEnabling();
    applyMenuEnabling();
}

void TForm1::NserClick() {
    menus_.serviceMenuOpened(TreeView1->nodeCount() == 0);
    applyMenuEnabling();
}

void TForm1::TreeView1Change() {
    const int node = TreeView1->selectedIndex();
    if (node < 0) {
        return;
    }
    StatusBar1->setText(QLatin1Char(' ') + state_.table.caption(node));
    if (TreeView1->nodeCount() > 0) {
        ListViewPanel->showTitle();
        editor_->stopPositionReadout();
        QApplication::setApplicationDisplayName(QString());
        setWindowTitle(kTitle);
    }
}

void TForm1::TreeView1Click() {
    if (TreeView1->nodeCount() > 0) {
        ShowProperties();
    }
}

void TForm1::PopupMenu1Popup() {
    if (TreeView1->nodeCount() > 0) {
        ShowProperties();
    }
}

bool TForm1::ShowProperties() {
    ListViewPanel->uncover();
    const int slot = TreeView1->selectedIndex();
    if (slot < 0) {
        return true;
    }
    const bool onlyHeader = TreeView1->nodeCount() == 1;
    if (slot == 0) {
        ListViewPanel->showSummary(nullptr);
        menus_.headerShown(onlyHeader);
        applyMenuEnabling();
        return true;
    }
    menus_.commandShown();
    applyMenuEnabling();
    const Command& command = state_.table.slot(slot);
    if (const std::optional<QString> error = ListViewPanel->showSummary(&command)) {
        errors_.report(*error);
        return false;
    }
    ListViewPanel->loadControls(command);
    return true;
}
