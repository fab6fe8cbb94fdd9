/*
 * Brings up a headless X display and the desktop pieces a test needs, then inspects and drives it.
 * XServer starts Xvfb and learns the display number it picked through a pipe passed as descriptor
 * 3, then waits until xdpyinfo answers. TrayHost and WindowManager start trayer and matchbox, each
 * waiting until an XInspector sees its sign on the display. XInspector holds one Xlib connection
 * in Impl; most queries call XSync first and walk the window tree from the root. The free
 * functions shell out to ImageMagick, tesseract and xdotool and throw std::runtime_error through
 * check() when a command fails.
 */
#include "support/rig/x11.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <cerrno>
#include <stdexcept>

// Xlib last: its macros (Bool, Status) break Qt headers that follow them.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace rig {

namespace {

// Windows come and go while the test looks at them; a query on a window that has
// just vanished is not a failure.
int ignoreXErrors(Display*, XErrorEvent*) {
    // Returning 0 lets Xlib carry on after the error; Xlib's default handler would end the test
    // process.
    return 0;
}

QString geometryArg(const QRect& r) {
    // X geometry syntax WxH+X+Y: QRect(10, 20, 300, 40) gives "300x40+10+20".
    return QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

// The message carries the command's name, exit code and standard error, so a failed step explains
// itself in the test log.
void check(const CommandResult& r, const QString& what) {
    if (!r.ok()) {
        throw std::runtime_error(QStringLiteral("%1 failed (%2): %3")
                                     .arg(what)
                                     .arg(r.exitCode)
                                     .arg(QString::fromLocal8Bit(r.err))
                                     .toStdString());
    }
}

// The display number Xvfb writes to the -displayfd descriptor, once it listens.
QString readDisplayNumber(int fd, milliseconds limit) {
    // Reads until a newline, the deadline, a poll error or end of file, then parses what arrived.
    // Example: "1\n" gives ":1"; nothing or non-numeric text gives an empty string, which the
    // caller treats as failure.
    QByteArray text;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!text.contains('\n')) {
        const auto left =
            std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            break;
        }
        pollfd p{fd, POLLIN, 0};
        const int r = poll(&p, 1, static_cast<int>(left.count()));
        if (r < 0 && errno == EINTR) {
            continue;
        }
        if (r <= 0) {
            break;
        }
        char buffer[32];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        text.append(buffer, n);
    }
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    return ok ? QStringLiteral(":%1").arg(number) : QString();
}

}  // namespace

XServer::XServer(const QString& logDir, const Environment& base, const QStringList& arguments) {
    int fds[2];
    // Both ends are close-on-exec; only the write end is handed to Xvfb, as descriptor 3 to match
    // "-displayfd 3".
    if (pipe2(fds, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    ChildProcess::Options options;
    options.argv = {
        QStringLiteral("Xvfb"),      QStringLiteral("-displayfd"), QStringLiteral("3"),
        QStringLiteral("-screen"),   QStringLiteral("0"),          QStringLiteral("1280x800x24"),
        QStringLiteral("-nolisten"), QStringLiteral("tcp"),        QStringLiteral("-noreset")};
    // Extra arguments follow the fixed ones.
    options.argv += arguments;
    options.env = base;
    options.logBase = logDir + QStringLiteral("/xvfb");
    options.passFds = {{fds[1], 3}};
    // If the launch throws, both pipe ends are closed before the exception goes on.
    try {
        process_ = ChildProcess(options);
    } catch (...) {
        close(fds[0]);
        close(fds[1]);
        throw;
    }
    // With the parent's write end closed, Xvfb holds the only writer, so if it dies before
    // writing, the read sees end of file instead of waiting out the 15 s.
    close(fds[1]);
    display_ = readDisplayNumber(fds[0], milliseconds(15000));
    close(fds[0]);
    if (display_.isEmpty()) {
        throw std::runtime_error("Xvfb did not report a display: " +
                                 process_.standardError().toStdString());
    }
    Environment env = base;
    env.set(QStringLiteral("DISPLAY"), display_);
    // Having a number is not enough: this polls xdpyinfo every 50 ms, each run allowed 5 s, for up
    // to 10 s in all, until the server answers requests.
    const bool ready =
        waitUntil([&] { return runCommand({QStringLiteral("xdpyinfo")}, env, seconds(5)).ok(); },
                  milliseconds(10000), milliseconds(50));
    if (!ready) {
        throw std::runtime_error("Xvfb on " + display_.toStdString() + " does not answer");
    }
}

// Xlib state behind the inspector. `created` counts CreateNotify events since the last
// watchWindowCreation().
struct XInspector::Impl {
    Display* dpy = nullptr;
    Window root = 0;
    int created = 0;

    // False asks the server to create the atom if it does not exist yet, so the lookup always
    // yields an atom.
    Atom atom(const char* name) { return XInternAtom(dpy, name, False); }

    // Requesting zero length fetches only the type; a type of None means the window lacks the
    // property.
    bool hasProperty(Window w, Atom property) {
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        const int rc = XGetWindowProperty(dpy, w, property, 0, 0, False, AnyPropertyType, &type,
                                          &format, &items, &after, &data);
        if (data) {
            XFree(data);
        }
        return rc == Success && type != None;
    }

    // XQueryTree lists children in stacking order, bottom-most first; a failed query gives an
    // empty list.
    std::vector<Window> children(Window w) {
        Window rootReturn = 0, parent = 0;
        Window* list = nullptr;
        unsigned int count = 0;
        std::vector<Window> out;
        if (XQueryTree(dpy, w, &rootReturn, &parent, &list, &count) && list) {
            out.assign(list, list + count);
        }
        if (list) {
            XFree(list);
        }
        return out;
    }

    // The window that carries WM_STATE inside a frame, as xprop and xwininfo find it;
    // the window itself when there is no window manager.
    Window client(Window w) {
        const Atom wmState = atom("WM_STATE");
        if (hasProperty(w, wmState)) {
            return w;
        }
        // Breadth first, so the shallowest descendant carrying WM_STATE wins, and among windows at
        // the same depth the lowest in the stack wins.
        std::vector<Window> level = children(w);
        while (!level.empty()) {
            std::vector<Window> next;
            for (Window c : level) {
                if (hasProperty(c, wmState)) {
                    return c;
                }
                const std::vector<Window> below = children(c);
                next.insert(next.end(), below.begin(), below.end());
            }
            level = std::move(next);
        }
        return w;
    }

    QString title(Window w) {
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        // The EWMH UTF-8 title is read first, up to 1024 32-bit units (4096 bytes), and `items`
        // counts bytes since format is 8. Without it, WM_NAME from XFetchName is read as Latin-1.
        // With neither, the title is empty.
        if (XGetWindowProperty(dpy, w, atom("_NET_WM_NAME"), 0, 1024, False, atom("UTF8_STRING"),
                               &type, &format, &items, &after, &data) == Success &&
            data && format == 8) {
            const QString text =
                QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<int>(items));
            XFree(data);
            return text;
        }
        if (data) {
            XFree(data);
        }
        char* name = nullptr;
        if (XFetchName(dpy, w, &name) && name) {
            const QString text = QString::fromLatin1(name);
            XFree(name);
            return text;
        }
        return {};
    }

    XWindowInfo info(Window w) {
        // Fields whose query fails keep their defaults, so a window that has just vanished still
        // yields an entry with its id.
        XWindowInfo i;
        i.id = w;
        i.title = title(w);
        XClassHint hint{nullptr, nullptr};
        if (XGetClassHint(dpy, w, &hint)) {
            i.instance = QString::fromLatin1(hint.res_name ? hint.res_name : "");
            i.klass = QString::fromLatin1(hint.res_class ? hint.res_class : "");
            if (hint.res_name) {
                XFree(hint.res_name);
            }
            if (hint.res_class) {
                XFree(hint.res_class);
            }
        }
        XWindowAttributes a;
        if (XGetWindowAttributes(dpy, w, &a)) {
            i.viewable = a.map_state == IsViewable;
            i.overrideRedirect = a.override_redirect != 0;
            int x = 0, y = 0;
            Window ignored = 0;
            // The origin is translated into root coordinates, so `rect` is the window's place on
            // the screen even inside a frame, and excludes the frame's border and title bar.
            XTranslateCoordinates(dpy, w, root, 0, 0, &x, &y, &ignored);
            i.rect = QRect(x, y, a.width, a.height);
        }
        return i;
    }

    // Depth-first over the whole subtree. Once a window whose class is "trayer" (any case) is
    // passed, everything below it counts as inside the tray. A window is collected only if it is
    // inside, has `instance` as its instance name, is viewable and has a non-empty size. The
    // trayer window itself never qualifies, since `insideTray` is still false when it is checked.
    void collectDocked(Window w, bool insideTray, const QString& instance,
                       std::vector<XWindowInfo>& out) {
        const XWindowInfo here = info(w);
        if (insideTray && here.instance == instance && here.viewable && !here.rect.isEmpty()) {
            out.push_back(here);
        }
        const bool tray =
            insideTray || here.klass.compare(QLatin1String("trayer"), Qt::CaseInsensitive) == 0;
        for (Window c : children(w)) {
            collectDocked(c, tray, instance, out);
        }
    }
};

XInspector::XInspector(const QString& display) : d_(std::make_unique<Impl>()) {
    // Set before connecting and for the whole process, so a query on a window that vanishes
    // mid-walk does not end the test.
    XSetErrorHandler(ignoreXErrors);
    d_->dpy = XOpenDisplay(display.toLocal8Bit().constData());
    if (!d_->dpy) {
        throw std::runtime_error("cannot open display " + display.toStdString());
    }
    d_->root = DefaultRootWindow(d_->dpy);
}

XInspector::~XInspector() {
    if (d_->dpy) {
        XCloseDisplay(d_->dpy);
    }
}

// One entry per child of the root, bottom of the stack first, each resolved to its client window.
// Unmapped windows are included.
std::vector<XWindowInfo> XInspector::topLevels() {
    XSync(d_->dpy, False);
    std::vector<XWindowInfo> out;
    for (Window w : d_->children(d_->root)) {
        out.push_back(d_->info(d_->client(w)));
    }
    return out;
}

std::vector<XWindowInfo> XInspector::topLevelsTitled(const QString& title, bool viewableOnly) {
    std::vector<XWindowInfo> out;
    for (const XWindowInfo& w : topLevels()) {
        // With `viewableOnly` false, unmapped windows with the title match too.
        if (w.title == title && (w.viewable || !viewableOnly)) {
            out.push_back(w);
        }
    }
    return out;
}

XWindowInfo XInspector::window(std::uint64_t id) {
    XSync(d_->dpy, False);
    XWindowAttributes a;
    // An id of 0 or one whose attributes cannot be read gives a default XWindowInfo.
    if (id == 0 || !XGetWindowAttributes(d_->dpy, static_cast<Window>(id), &a)) {
        return {};
    }
    return d_->info(static_cast<Window>(id));
}

// Climbs parents until reaching a window whose parent is the root: the window manager's frame, or
// the window itself when unmanaged. Example: client→frame→root gives frame on the second pass.
// Returns 0 when a query fails or after 16 levels.
std::uint64_t XInspector::frameOf(std::uint64_t id) {
    XSync(d_->dpy, False);
    Window w = static_cast<Window>(id);
    for (int depth = 0; depth < 16; ++depth) {
        Window root = 0, parent = 0;
        Window* list = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(d_->dpy, w, &root, &parent, &list, &count)) {
            return 0;
        }
        if (list) {
            XFree(list);
        }
        if (parent == 0 || parent == root) {
            return w;
        }
        w = parent;
    }
    return 0;
}

std::uint64_t XInspector::topmost() {
    XSync(d_->dpy, False);
    // The last child in stacking order is the one on top; 0 when the root has no children.
    const std::vector<Window> stack = d_->children(d_->root);
    return stack.empty() ? 0 : stack.back();
}

// The WM_DELETE_WINDOW protocol message a window manager sends when the user closes a window. It
// goes to the window's owner with no event mask, and XSync makes sure it has left before
// returning.
void XInspector::requestClose(std::uint64_t id) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = static_cast<Window>(id);
    event.xclient.message_type = d_->atom("WM_PROTOCOLS");
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(d_->atom("WM_DELETE_WINDOW"));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(d_->dpy, static_cast<Window>(id), False, NoEventMask, &event);
    XSync(d_->dpy, False);
}

void XInspector::setText(std::uint64_t id, const char* property, const char* type,
                         const QByteArray& bytes) {
    // Format 8 and PropModeReplace: the property becomes exactly these bytes, under the type atom
    // given by name.
    XChangeProperty(d_->dpy, static_cast<Window>(id), d_->atom(property), d_->atom(type), 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(bytes.constData()),
                    int(bytes.size()));
    XSync(d_->dpy, False);
}

QString XInspector::wmState(std::uint64_t id) {
    XSync(d_->dpy, False);
    const Atom wmState = d_->atom("WM_STATE");
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    QString state;
    // The first 32-bit item of WM_STATE is the state. An absent property or an unknown value gives
    // an empty string.
    if (XGetWindowProperty(d_->dpy, static_cast<Window>(id), wmState, 0, 2, False, wmState, &type,
                           &format, &items, &after, &data) == Success &&
        data && format == 32 && items >= 1) {
        switch (reinterpret_cast<const long*>(data)[0]) {
            case NormalState:
                state = QStringLiteral("Normal");
                break;
            case IconicState:
                state = QStringLiteral("Iconic");
                break;
            case WithdrawnState:
                state = QStringLiteral("Withdrawn");
                break;
        }
    }
    if (data) {
        XFree(data);
    }
    return state;
}

std::vector<XWindowInfo> XInspector::dockedTrayIcons(const QString& instance) {
    XSync(d_->dpy, False);
    std::vector<XWindowInfo> out;
    // Every subtree under the root is searched, so icons are found whichever top-level holds the
    // tray.
    for (Window w : d_->children(d_->root)) {
        d_->collectDocked(w, false, instance, out);
    }
    return out;
}

std::uint64_t XInspector::selectionOwner(const char* selection) {
    XSync(d_->dpy, False);
    return XGetSelectionOwner(d_->dpy, d_->atom(selection));
}

bool XInspector::rootHasProperty(const char* property) {
    XSync(d_->dpy, False);
    return d_->hasProperty(d_->root, d_->atom(property));
}

void XInspector::watchWindowCreation() {
    // SubstructureNotify on the root reports a CreateNotify for each new child of the root:
    // top-level windows and window-manager frames, but not windows nested deeper.
    XSelectInput(d_->dpy, d_->root, SubstructureNotifyMask);
    // Discarding the queue removes events from before the watch, so the count starts at 0.
    XSync(d_->dpy, True);  // drop what came before
    d_->created = 0;
}

int XInspector::windowsCreatedSinceWatch() {
    XSync(d_->dpy, False);
    // Drains every queued event; only CreateNotify is counted and the rest are dropped. The count
    // keeps growing until the next watchWindowCreation().
    while (XPending(d_->dpy) > 0) {
        XEvent event;
        XNextEvent(d_->dpy, &event);
        if (event.type == CreateNotify) {
            ++d_->created;
        }
    }
    return d_->created;
}

TrayHost::TrayHost(const QString& logDir, const Environment& env, XInspector& x) {
    ChildProcess::Options options;
    // A 120×24 pixel panel at the top right that does not grow with its icons, marked as a dock
    // window.
    options.argv = {
        QStringLiteral("trayer"),   QStringLiteral("--edge"),   QStringLiteral("top"),
        QStringLiteral("--align"),  QStringLiteral("right"),    QStringLiteral("--widthtype"),
        QStringLiteral("pixel"),    QStringLiteral("--width"),  QStringLiteral("120"),
        QStringLiteral("--height"), QStringLiteral("24"),       QStringLiteral("--SetDockType"),
        QStringLiteral("true"),     QStringLiteral("--expand"), QStringLiteral("false")};
    options.env = env;
    options.logBase = logDir + QStringLiteral("/trayer");
    process_ = ChildProcess(options);
    // The tray host owns the screen-0 system tray selection once it can accept icons; waits up to
    // 10 s.
    const bool ready = waitUntil([&] { return x.selectionOwner("_NET_SYSTEM_TRAY_S0") != 0; },
                                 milliseconds(10000));
    if (!ready) {
        throw std::runtime_error("trayer did not take the tray selection: " +
                                 process_.standardError().toStdString());
    }
}

WindowManager::WindowManager(const QString& logDir, const Environment& env, XInspector& x) {
    ChildProcess::Options options;
    options.argv = {QStringLiteral("matchbox-window-manager"), QStringLiteral("-use_titlebar"),
                    QStringLiteral("yes")};
    options.env = env;
    options.logBase = logDir + QStringLiteral("/matchbox");
    process_ = ChildProcess(options);
    // An EWMH window manager sets this root property once it manages the screen; waits up to 10 s.
    const bool ready = waitUntil([&] { return x.rootHasProperty("_NET_SUPPORTING_WM_CHECK"); },
                                 milliseconds(10000));
    if (!ready) {
        throw std::runtime_error("the window manager did not start: " +
                                 process_.standardError().toStdString());
    }
}

void screenshot(const Environment& env, const QString& pngPath) {
    // Captures the whole root window into a PNG, throwing if import fails.
    check(runCommand({QStringLiteral("/usr/bin/import"), QStringLiteral("-window"),
                      QStringLiteral("root"), pngPath},
                     env),
          QStringLiteral("import"));
}

QString readText(const Environment& env, const QString& pngPath, const QRect& area,
                 const QString& workPath, int scale, bool singleLine) {
    // /usr/bin/convert itself: another `convert` may come first on PATH.
    check(runCommand({QStringLiteral("/usr/bin/convert"), pngPath, QStringLiteral("-crop"),
                      geometryArg(area), QStringLiteral("+repage"), QStringLiteral("-resize"),
                      QStringLiteral("%1%").arg(scale * 100), workPath},
                     env),
          QStringLiteral("convert -crop"));
    Environment ocrEnv = env;
    // Limits tesseract's OpenMP threads to one.
    ocrEnv.set(QStringLiteral("OMP_THREAD_LIMIT"), QStringLiteral("1"));
    QStringList ocr{QStringLiteral("tesseract"), workPath, QStringLiteral("stdout")};
    if (singleLine) {
        // Page segmentation mode 7 treats the image as a single line of text.
        ocr << QStringLiteral("--psm") << QStringLiteral("7");
    }
    const CommandResult r = runCommand(ocr, ocrEnv, seconds(60));
    check(r, QStringLiteral("tesseract"));
    return QString::fromUtf8(r.out);
}

int distinctColours(const Environment& env, const QString& pngPath, const QRect& area) {
    // ImageMagick's %k reports the number of unique colours in the cropped area.
    const CommandResult r =
        runCommand({QStringLiteral("/usr/bin/convert"), pngPath, QStringLiteral("-crop"),
                    geometryArg(area), QStringLiteral("+repage"), QStringLiteral("-format"),
                    QStringLiteral("%k"), QStringLiteral("info:")},
                   env);
    check(r, QStringLiteral("convert -format %k"));
    return r.out.trimmed().toInt();
}

void pressKeys(const Environment& env, std::uint64_t window, const QString& keys) {
    const QString id = QString::number(window);
    // windowfocus --sync waits until the window has the focus before typing, and --clearmodifiers
    // keeps held modifiers from changing the keys sent.
    check(runCommand(
              {QStringLiteral("xdotool"), QStringLiteral("windowfocus"), QStringLiteral("--sync"),
               id, QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys},
              env, seconds(10)),
          QStringLiteral("xdotool"));
}

}  // namespace rig
