/*
 * Runs the program under test on a private desktop owned by rig::Desktop, feeding its serial port
 * through a pseudo-terminal and watching its windows. Free functions build files::Command records
 * and a timer remote. Session starts optional sound and bus services, then launches the program
 * with their settings. A private Xlib connection answers what the rig inspector does not: whether
 * an icon is docked in the tray host, where the pointer is, and whether a window is
 * override-redirect. It also sends synthetic clicks straight to the tray icon. writeSettings and
 * the service starts must come before start(), which reads them once; stamps are lines a generated
 * bash script appends in the work folder.
 */
#include "session.h"

#include <QFile>

#include <cstring>
#include <stdexcept>
#include <thread>
#include "support/rig/x11.h"

// Xlib last: its macros (Bool, Status) break Qt headers that follow them.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace e2e {

// Fields not named keep their files::Command defaults; file holds what the command opens.
files::Command openCommand(const QByteArray& name, const QByteArray& code, const QByteArray& file) {
    return {
        .name = name, .code = code, .typeAction = "Run command", .file = file, .runAction = "Open"};
}

// The pause travels as decimal text, e.g. 250 becomes "250"; writeTimerRemote passes 0.
files::Command pauseCommand(const QByteArray& name, const QByteArray& code, int ms) {
    return {.name = name,
            .code = code,
            .typeAction = "Run command",
            .runAction = "Pause:",
            .pause = QByteArray::number(ms)};
}

files::Command windowCommand(const QByteArray& name, const QByteArray& code,
                             const QByteArray& action, const QByteArray& caption) {
    return {.name = name,
            .code = code,
            .typeAction = "Run command",
            .windowHandle = caption,
            .runAction = action};
}

files::Command combinationCommand(const QByteArray& name, const QByteArray& code,
                                  const QByteArray& list) {
    return {.name = name, .code = code, .typeAction = "Combination command", .combination = list};
}

files::Command volumeCommand(const QByteArray& name, const QByteArray& code,
                             const QByteArray& action) {
    return {.name = name, .code = code, .typeAction = "Volume control", .runAction = action};
}

files::Command pcCommand(const QByteArray& name, const QByteArray& code, const QByteArray& action) {
    return {.name = name, .code = code, .typeAction = "PC control", .runAction = action};
}

// windowHandle is reused to carry the name of the command run at expiry, and file names the
// command file that holds it.
files::Command timerCommand(const QByteArray& name, const QByteArray& code, const QByteArray& file,
                            const QByteArray& commandName) {
    return {.name = name,
            .code = code,
            .typeAction = "Run command",
            .file = file,
            .windowHandle = commandName,
            .runAction = "Timer"};
}

// Any file already at link is removed first, since QFile::link fails when the name exists; the
// link points at this terminal's device for as long as the caller keeps it.
std::unique_ptr<rig::PseudoTerminal> plugIn(const QString& link) {
    auto receiver = std::make_unique<rig::PseudoTerminal>();
    QFile::remove(link);
    QFile::link(receiver->devicePath(), link);
    return receiver;
}

void writeTimerRemote(Session& s, const QByteArray& timerStep) {
    files::Settings settings;
    settings.loadMinimized = "yes";
    const QString path = s.home().work(QStringLiteral("remote.pci"));
    const QByteArray fired = "/usr/bin/touch " + s.home().work(QStringLiteral("fired")).toUtf8();
    // The timer's file is this same remote.pci, so "Sleep" names "Lights out" in the file being
    // written.
    s.writeCommandFile("remote.pci", "Bedroom",
                       {timerCommand("Sleep", " 54", path.toUtf8(), "Lights out"),
                        openCommand("Lights out", " 4C", fired), pauseCommand("Nap", " 50", 0)});
    // loadMinimized "yes" makes start() wait for the docked icon instead of a main window.
    s.writeSettings(settings, path, {"Timer step: " + timerStep, "Timer ambit: 120"});
}

// A connection of our own, for what the rig's inspector does not tell: whether a
// window bypasses the window manager.
struct Session::Xlib {
    // Opened in the constructor and closed in the destructor; a display that cannot be opened
    // throws, so the Session is never built half-connected.
    Display* dpy = nullptr;
    explicit Xlib(const QString& display) {
        dpy = XOpenDisplay(display.toLocal8Bit().constData());
        if (!dpy) {
            throw std::runtime_error("cannot open display " + display.toStdString());
        }
    }
    ~Xlib() { XCloseDisplay(dpy); }
    // A window of the program inside the tray host's window.
    bool iconDocked() {
        // XSync waits for the server to handle every pending request, so the tree walk sees the
        // current windows.
        XSync(dpy, False);
        return iconBelow(DefaultRootWindow(dpy), false);
    }
    // Depth-first walk. insideTray turns true once any ancestor, or w itself, has the tray host's
    // class. A window with the program's instance name counts only below such a window: root, then
    // host panel, then program icon gives true, while a program window straight under root gives
    // false.
    bool iconBelow(Window w, bool insideTray) {
        XClassHint names{nullptr, nullptr};
        if (XGetClassHint(dpy, w, &names)) {
            // Either hint string may be null even when the call succeeds, so each is checked
            // before strcmp.
            const bool program = names.res_name && std::strcmp(names.res_name, "quenda") == 0;
            const bool tray = names.res_class && std::strcmp(names.res_class, "trayer") == 0;
            XFree(names.res_name);
            XFree(names.res_class);
            if (insideTray && program) {
                return true;
            }
            insideTray = insideTray || tray;
        }
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        bool found = false;
        // On failure children stays null and count 0; the loop stops at the first hit.
        if (XQueryTree(dpy, w, &root, &parent, &children, &count)) {
            for (unsigned int i = 0; i < count && !found; ++i) {
                found = iconBelow(children[i], insideTray);
            }
        }
        if (children) {
            XFree(children);
        }
        return found;
    }
    QPoint pointer() {
        Window root = 0, child = 0;
        int x = 0, y = 0, winX = 0, winY = 0;
        unsigned int mask = 0;
        // Only the root coordinates are kept; the window and mask outputs are discarded.
        XQueryPointer(dpy, DefaultRootWindow(dpy), &root, &child, &x, &y, &winX, &winY, &mask);
        return {x, y};
    }
    unsigned int buttons() {
        Window root = 0, child = 0;
        int x = 0, y = 0, winX = 0, winY = 0;
        unsigned int mask = 0;
        // The mask holds button and modifier bits; callers test it with Button1Mask.
        XQueryPointer(dpy, DefaultRootWindow(dpy), &root, &child, &x, &y, &winX, &winY, &mask);
        return mask;
    }
    // A press or release of a button in the middle of `window`, delivered to the
    // client that made the window whatever it selected.
    void sendButton(Window window, QPoint middle, QPoint local, bool press, Time time,
                    unsigned int button = Button1) {
        XEvent event{};
        XButtonEvent& b = event.xbutton;
        b.type = press ? ButtonPress : ButtonRelease;
        b.display = dpy;
        b.window = window;
        b.root = DefaultRootWindow(dpy);
        b.time = time;
        b.x = local.x();
        b.y = local.y();
        b.x_root = middle.x();
        b.y_root = middle.y();
        // A press reports no button held; a release reports its own button as held. Button3 gets
        // Button3Mask and any other button gets Button1Mask.
        b.state = press ? 0 : (button == Button3 ? Button3Mask : Button1Mask);
        b.button = button;
        b.same_screen = True;
        // Event mask 0 with propagate False; the XSync makes the event reach the server before the
        // caller goes on.
        XSendEvent(dpy, window, False, 0, &event);
        XSync(dpy, False);
    }
    bool overrideRedirect(std::uint64_t window) {
        XWindowAttributes a;
        // The && skips reading a when the attributes cannot be fetched, e.g. for a vanished
        // window.
        return XGetWindowAttributes(dpy, static_cast<Window>(window), &a) && a.override_redirect;
    }
};

// desktop_ is declared first, so it exists before xlib_ opens its display. workDir_ is cached for
// const members, which cannot call home().
Session::Session(rig::DesktopOptions options)
    : desktop_(options),
      xlib_(std::make_unique<Xlib>(desktop_.display())),
      workDir_(desktop_.home().workDir()) {}

void Session::paintDesktop() {
    constexpr unsigned long kDesktopBlue = 0x3A6EA5;  // a 24-bit true-colour pixel
    const Window root = DefaultRootWindow(xlib_->dpy);
    // A background alone paints nothing until the window is cleared, which the next line does.
    XSetWindowBackground(xlib_->dpy, root, kDesktopBlue);
    XClearWindow(xlib_->dpy, root);
    XSync(xlib_->dpy, False);
}

Session::~Session() {
    // The program stops first, so the services it talks to outlive it; desktop_ goes last in
    // declaration order.
    quenda_.reset();  // stopped before the desktop goes
    witness_.reset();
    systemBus_.reset();
    sound_.reset();
}

void Session::writeSettings(const files::Settings& settings, const QString& commandFile,
                            const QList<QByteArray>& lines) {
    // Remembered for start(), which waits for a tray icon instead of a main window.
    inTray_ = settings.loadMinimized == "yes";
    home().writeSettings(settings, commandFile, lines);
}

rig::SoundServer& Session::startSoundServer(int channels) {
    // emplace replaces a server already started by an earlier call.
    return sound_.emplace(home(), channels);
}

rig::SystemBus& Session::startSystemBus() {
    return systemBus_.emplace(home());
}

::testing::AssertionResult Session::start() {
    // Only this copy carries the service settings; env() stays as the desktop gave it.
    rig::Environment programEnv = env();
    if (sound_) {
        sound_->applyTo(programEnv);
    }
    if (systemBus_) {
        systemBus_->applyTo(programEnv);
    }
    quenda_.emplace(home(), programEnv);
    if (inTray_) {
        // The icon is made once the port is open and the program has gone to the tray.
        // Where it shows is the tray host's business (under a window manager its panel
        // may even stay unmapped), so any icon the host took in will do.
        const bool docked =
            rig::waitUntil([&] { return xlib_->iconDocked() || !quenda_->process().running(); },
                           milliseconds(15000));
        // The wait also ends when the process exits, so docked alone does not mean success; the
        // root window tree goes into the failure.
        if (!docked || !quenda_->process().running()) {
            const rig::CommandResult tree = rig::runCommand(
                {QStringLiteral("xwininfo"), QStringLiteral("-root"), QStringLiteral("-tree")},
                env());
            return ::testing::AssertionFailure()
                   << "no tray icon: " << programErrors() << "\nwindows:\n"
                   << tree.out.toStdString();
        }
        return ::testing::AssertionSuccess();
    }
    // mainWindow() dereferences this, so it is valid only after a non-tray start or
    // restoreFromTray succeeded.
    mainWindow_ = quenda_->waitForMainWindow(x());
    if (!mainWindow_) {
        return ::testing::AssertionFailure() << "no main window: " << programErrors();
    }
    return ::testing::AssertionSuccess();
}

std::string Session::programErrors() {
    return quenda_ ? quenda_->process().standardError().toStdString() : std::string();
}

Clock::time_point Session::press(const QByteArray& burst) {
    // A failed write is recorded, but the time is still returned so the test can go on.
    if (!home().firstPort().send(burst)) {
        ADD_FAILURE() << "writing into the pseudo-terminal failed";
    }
    return Clock::now();
}

// bash's clock needs no second process, so the time is taken as the program starts.
QByteArray Session::stamp(const QByteArray& word) {
    // The script is written once and reused. $EPOCHREALTIME gives seconds with a fraction, and the
    // result reads "<script path> word".
    const QString script = home().work(QStringLiteral("stamp"));
    if (!QFile::exists(script)) {
        rig::writeFile(script, "#!/bin/bash\necho \"$1 $EPOCHREALTIME\" >> '" +
                                   home().work(QStringLiteral("stamps.log")).toUtf8() + "'\n");
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return script.toUtf8() + ' ' + word;
}

std::vector<Stamp> Session::stamps() const {
    std::vector<Stamp> out;
    // A missing log gives no stamps.
    QFile log(workDir_ + QStringLiteral("/stamps.log"));
    if (!log.open(QIODevice::ReadOnly)) {
        return out;
    }
    for (const QByteArray& line : log.readAll().split('\n')) {
        // Only lines of exactly two space-separated parts count: "film 12.5" gives {"film", 12.5},
        // and the empty line after the last newline is skipped.
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() == 2) {
            out.push_back({QString::fromUtf8(parts[0]), parts[1].toDouble()});
        }
    }
    return out;
}

QStringList Session::stampWords() const {
    QStringList words;
    for (const Stamp& s : stamps()) {
        words << s.word;
    }
    return words;
}

bool Session::waitForStamps(std::size_t count, milliseconds limit) const {
    // At least count stamps, polled every 10 ms.
    return rig::waitUntil([&] { return stamps().size() >= count; }, limit, milliseconds(10));
}

bool Session::waitForStamp(const QString& word, milliseconds limit) const {
    return rig::waitUntil([&] { return stampWords().contains(word); }, limit, milliseconds(10));
}

std::optional<rig::XWindowInfo> Session::hint() {
    for (const rig::XWindowInfo& w : x().topLevels()) {
        // The first viewable top-level of the program that is override-redirect, in the order
        // topLevels lists them.
        if (w.viewable && w.instance == QLatin1String("quenda") && xlib_->overrideRedirect(w.id)) {
            return w;
        }
    }
    return std::nullopt;
}

QPoint Session::pointer() {
    return xlib_->pointer();
}

bool Session::leftButtonDown() {
    return (xlib_->buttons() & Button1Mask) != 0;
}

void Session::warpPointer(QPoint to) {
    // Source window None and destination root make the move absolute in root coordinates.
    XWarpPointer(xlib_->dpy, 0, DefaultRootWindow(xlib_->dpy), 0, 0, 0, 0, to.x(), to.y());
    XSync(xlib_->dpy, False);
}

::testing::AssertionResult Session::restoreFromTray() {
    const std::vector<rig::XWindowInfo> icons = x().dockedTrayIcons(QStringLiteral("quenda"));
    if (icons.empty()) {
        return ::testing::AssertionFailure() << "no docked tray icon";
    }
    const rig::XWindowInfo& icon = icons.front();
    const Window window = static_cast<Window>(icon.id);
    // local is the icon's middle in its own coordinates; middle is the same point in root
    // coordinates.
    const QPoint local(icon.rect.width() / 2, icon.rect.height() / 2);
    const QPoint middle = icon.rect.center();
    // Two clicks 100 ms apart by their own time stamps: a double click to the program.
    const Time start = 1000;
    // Presses at 1000 and 1100, each released 20 ms later by its own stamp.
    for (const Time t : {start, start + 100}) {
        xlib_->sendButton(window, middle, local, true, t);
        xlib_->sendButton(window, middle, local, false, t + 20);
    }
    // Up to 5 s for the window to map.
    mainWindow_ = quenda_->waitForMainWindow(x(), milliseconds(5000));
    if (!mainWindow_) {
        return ::testing::AssertionFailure() << "the main window did not show: " << programErrors();
    }
    return ::testing::AssertionSuccess();
}

std::optional<rig::XWindowInfo> Session::openTrayMenu() {
    const std::vector<rig::XWindowInfo> icons = x().dockedTrayIcons(QStringLiteral("quenda"));
    if (icons.empty()) {
        ADD_FAILURE() << "no docked tray icon";
        return std::nullopt;
    }
    const rig::XWindowInfo& icon = icons.front();
    const QPoint local(icon.rect.width() / 2, icon.rect.height() / 2);
    // A Button3 press at stamp 2000, then its release at 2020.
    for (const bool press : {true, false}) {
        xlib_->sendButton(static_cast<Window>(icon.id), icon.rect.center(), local, press,
                          press ? 2000 : 2020, Button3);
    }
    // A menu pops up as a window no window manager may frame, as the hint does.
    std::optional<rig::XWindowInfo> menu;
    // The assignment keeps the last hint seen; on timeout menu stays empty.
    rig::waitUntil([&] { return (menu = hint()).has_value(); }, milliseconds(5000));
    return menu;
}

QString Session::readScreen(const QRect& area) {
    // A fresh full screenshot and a scratch image path in the work folder go to rig::readText with
    // the area.
    const QString shot = screenshot(QStringLiteral("read"));
    return rig::readText(env(), shot, area, workDir_ + QStringLiteral("/ocr.png"));
}

void Session::focus(const QString& title) {
    const std::vector<rig::XWindowInfo> windows = x().topLevelsTitled(title, true);
    if (windows.empty()) {
        ADD_FAILURE() << "no window " << title.toStdString();
        return;
    }
    // Only the first match is focused when several share the title.
    const rig::XWindowInfo& w = windows.front();
    XWarpPointer(xlib_->dpy, 0, DefaultRootWindow(xlib_->dpy), 0, 0, 0, 0, w.rect.center().x(),
                 w.rect.center().y());
    // If the window goes away, focus reverts to whatever is under the pointer.
    XSetInputFocus(xlib_->dpy, static_cast<Window>(w.id), RevertToPointerRoot, CurrentTime);
    XSync(xlib_->dpy, False);
}

std::optional<Clock::time_point> Session::waitForHint(milliseconds limit) {
    // Polled every 5 ms, so the returned moment trails the hint's appearance by at most about one
    // poll.
    if (!rig::waitUntil([&] { return hint().has_value(); }, limit, milliseconds(5))) {
        return std::nullopt;
    }
    return Clock::now();
}

bool Session::waitForHintGone(milliseconds limit) {
    // Also true when the hint never showed.
    return rig::waitUntil([&] { return !hint().has_value(); }, limit, milliseconds(10));
}

}  // namespace e2e
