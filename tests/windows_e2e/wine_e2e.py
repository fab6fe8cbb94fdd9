#!/usr/bin/env python3
"""The real quenda.exe under Wine, its receiver a pseudo-terminal behind COM5.

Each run makes a Wine prefix of its own (the COM port mapping needs a restart of the
prefix's wineserver, which would end the other tests' programs in a shared one), puts
QUENDA.ini and a command file into %APPDATA%\\Quenda, starts the program in the tray on
the offscreen platform, writes what a receiver sends into the pseudo-terminal and looks
at what the command did.

  wine_e2e.py <quenda.exe> reading   a code read from the port runs its command: a
                                     command file that is not there, said on stderr
  wine_e2e.py <quenda.exe> plugged   a receiver missing at the start (COM6) is found once
                                     it is plugged in, and read
  wine_e2e.py <quenda.exe> open      an "Open" starts a program, which writes a file
  wine_e2e.py <quenda.exe> close     a "Close" closes the window with its caption

Exit 0 passed, 1 failed, 77 skipped (the build has no Windows backend to start programs).
"""
import getpass
import os
import shutil
import subprocess
import sys
import tempfile
import time
import tty

SKIPPED = 77
QUIET = {"stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL, "stdin": subprocess.DEVNULL}


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def crlf(lines):
    return "".join(line + "\r\n" for line in lines).encode("ascii")


def settings_file(load_file, port):
    """QUENDA.ini as the program writes it: the port is "COM n", the start in the tray."""
    lines = ["", "Left: 111", "Top: 115", "LeftPanelW: 150", "LeftPanelH: 377",
             "RightPanelW: 654", "RightPanelH: 442", "",
             "Launch with Windows: no", "Load minized on tray: yes",
             "Load file: " + load_file, "Language: English", "",
             "Com Number: " + port, "Com Baud: 9600", "Com Data Bits: 8", "Com Stop Bits: 1",
             "Com Device: ", "", "Recognize start symbol: ", ""]
    lines += ["Recognize delete %d: " % n for n in range(1, 9)] + [""]
    for n in range(1, 9):
        lines += ["Recognize change from %d: " % n, "Recognize change to   %d: " % n]
    lines += ["", "Play sounds: no", "Show command: yes", "FontName: MS Sans Serif",
              "FontSize: 18", "FontColor: clRed", "FontStyle: fsBold", "Show time command: 3",
              "Pause command: 100", "Pause reboot: 999", "Type system: Windows XP",
              "Timer step: 10", "Timer ambit: 120", "Step Mouse: 15", "Step Mouse click: 3"]
    return crlf(lines)


def command_file(header, commands):
    """A command file: the header record, then one fourteen-line record per "Run
    command" given as (name, code, file), an "Open", or (name, code, action, caption)."""
    lines = ["Name: " + header, ""]
    for command in commands:
        name, code = command[:2]
        file, action, caption = (command[2], "Open", "") if len(command) == 3 else \
            ("", command[2], command[3])
        lines += ["Name: " + name, "Code: " + code, "Type Action: Run command",
                  "Command combination: ", "File: " + file, "WindowHandle: " + caption,
                  "Run Action: " + action, "Key add: ", "Key add1: ", "Key: ", "MousePos X: ",
                  "MousePos Y: ", "Pause: ", "FileSound: ", ""]
    return crlf(lines)


def wait_for(condition, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if condition():
            return True
        time.sleep(0.05)
    return condition()


class WineSession:
    def __init__(self, exe):
        self.exe = exe
        self.root = tempfile.mkdtemp(prefix="quenda-wine-e2e-")
        self.work = os.path.join(self.root, "work")
        os.mkdir(self.work)
        self.env = dict(os.environ, WINEARCH="win64", WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml=",
                        WINEPREFIX=os.path.join(self.root, "prefix"))
        self.program = None
        self.display = None
        self.errors_path = os.path.join(self.root, "quenda.stderr")
        # The receiver's end is the master; Wine opens the terminal as COM5.
        self.master, self.slave = os.openpty()
        tty.setraw(self.slave)
        self.terminal = os.ttyname(self.slave)

    def wine(self, *args):
        # Wine's background services start with the first call and keep its output:
        # never a pipe of ctest's, or ctest would wait for them.
        subprocess.run(["wine", *args], env=self.env, check=True, **QUIET)

    def server(self, *args):
        subprocess.run(["wineserver", *args], env=self.env, **QUIET)

    def prepare_prefix(self):
        subprocess.run(["wineboot", "-i"], env=self.env, check=True, **QUIET)
        self.wine("reg", "add", "HKLM\\Software\\Wine\\Ports", "/v", "COM5", "/d",
                  self.terminal, "/f")
        # The port mapping is read when the prefix's services start.
        self.server("-k")
        self.server("-w")
        self.server("-p")
        self.wine("cmd", "/c", "exit")
        # Wine passes no QT_* variable from Unix to its programs, but the user's
        # environment in the registry reaches them: no display is needed.
        self.wine("reg", "add", "HKCU\\Environment", "/v", "QT_QPA_PLATFORM", "/d", "offscreen",
                  "/f")
        link = os.path.join(self.env["WINEPREFIX"], "dosdevices", "com5")
        if os.path.realpath(link) != os.path.realpath(self.terminal):
            raise RuntimeError("COM5 is not mapped to %s: %s" % (self.terminal, link))
        # Windows's fonts folder, where the offscreen platform looks.
        fonts = os.path.join(self.env["WINEPREFIX"], "drive_c", "windows", "Fonts")
        for name in ("DejaVuSans.ttf", "DejaVuSans-Bold.ttf"):
            source = os.path.join("/usr/share/fonts/truetype/dejavu", name)
            if os.path.exists(source):
                shutil.copy(source, fonts)

    def program_folder(self):
        user = self.env.get("USER") or getpass.getuser()
        folder = os.path.join(self.env["WINEPREFIX"], "drive_c", "users", user, "AppData",
                              "Roaming", "Quenda")
        os.makedirs(folder, exist_ok=True)
        return folder

    def portable(self):
        """A copy of the program in a folder of its own, which QUENDA.ini beside it makes
        the program folder; the per-user folder then stays untouched."""
        folder = os.path.join(self.root, "portable")
        os.mkdir(folder)
        self.exe = shutil.copy(self.exe, folder)
        return folder

    def write_remote(self, commands, port="COM 5", folder=None):
        folder = folder or self.program_folder()
        remote = os.path.join(folder, "remote.pci")
        with open(remote, "wb") as f:
            f.write(command_file("Wine", commands))
        with open(os.path.join(folder, "QUENDA.ini"), "wb") as f:
            f.write(settings_file(windows_path(remote), port))

    def start_display(self):
        """A private X display for Wine's own windows (the program stays offscreen),
        before the prefix's desktop starts: it keeps the display it started with."""
        read, write = os.pipe()
        self.display = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-nolisten", "tcp",
                                         "-screen", "0", "1024x768x24"], pass_fds=(write,),
                                        **QUIET)
        os.close(write)
        with os.fdopen(read) as f:
            self.env["DISPLAY"] = ":" + f.readline().strip()

    def plug_in(self, port):
        """A USB adapter plugged in while the program runs: the port appears in the
        system's list of serial ports and opens the test's terminal."""
        os.symlink(self.terminal, os.path.join(self.env["WINEPREFIX"], "dosdevices",
                                               port.lower()))
        self.wine("reg", "add", "HKLM\\HARDWARE\\DEVICEMAP\\SERIALCOMM", "/v",
                  "\\Device\\QuendaTest", "/d", port, "/f")

    def start(self):
        errors = open(self.errors_path, "wb")
        self.program = subprocess.Popen(["wine", self.exe],
                                        env=self.env, cwd=self.root, stdin=subprocess.DEVNULL,
                                        stdout=errors, stderr=errors)
        # The port is opened while the main window is made; the tray step that follows
        # says on stderr that there is no tray on this platform.
        wait_for(lambda: "no system tray" in self.errors() or self.program.poll() is not None, 60)
        if self.program.poll() is not None:
            raise RuntimeError("the program ended: %s\n%s" % (self.program.returncode,
                                                             self.errors()))
        if "no system tray" not in self.errors():
            raise RuntimeError("the program did not reach the tray:\n" + self.errors())

    def errors(self):
        with open(self.errors_path, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def press(self, burst, gap=0.02):
        """The receiver's bytes, one write each, as a slow line delivers them."""
        for byte in burst:
            os.write(self.master, bytes([byte]))
            time.sleep(gap)

    def close(self):
        self.server("-k")
        if self.program:
            try:
                self.program.wait(10)
            except subprocess.TimeoutExpired:
                self.program.kill()
        if self.display:
            self.display.terminate()
            self.display.wait()
        os.close(self.master)
        os.close(self.slave)
        shutil.rmtree(self.root, ignore_errors=True)


def reading(s):
    """A code read from COM5 runs its command; the three bytes of a burst, written 20 ms
    apart, make one code. The command opens a command file that is not there, which the
    program says on its standard error: no desktop backend is needed for that. The
    program runs from a folder with QUENDA.ini beside it, its program folder."""
    absent = os.path.join(s.work, "absent.pci")
    s.write_remote([("Missing", " 41 42 43", windows_path(absent))], folder=s.portable())
    s.start()
    s.press(b"ABC")
    if not wait_for(lambda: "absent.pci" in s.errors(), 20):
        print("no command ran for the code A B C; the program said:\n" + s.errors())
        return 1
    per_user = s.program_folder()
    if os.listdir(per_user):
        print("the per-user folder was used beside the portable one: %s" % os.listdir(per_user))
        return 1
    print("the code ran its command:\n" + s.errors())
    return 0


def plugged_in(s):
    """A receiver missing at the start is looked for every two seconds in the system's
    list of ports, opened once it is plugged in, and its codes run their commands."""
    absent = os.path.join(s.work, "absent.pci")
    s.write_remote([("Missing", " 41 42 43", windows_path(absent))], port="COM 6")
    s.start()
    if not wait_for(lambda: "looks for COM6" in s.errors(), 20):
        print("the missing COM6 was not said to be looked for:\n" + s.errors())
        return 1
    s.plug_in("COM6")
    if not wait_for(lambda: "The receiver on COM6 is back" in s.errors(), 20):
        print("COM6 was not found once plugged in:\n" + s.errors())
        return 1
    s.press(b"ABC")
    if not wait_for(lambda: "absent.pci" in s.errors(), 20):
        print("no command ran for the code A B C; the program said:\n" + s.errors())
        return 1
    print("the receiver was found and its code ran:\n" + s.errors())
    return 0


def open_program(s):
    """An "Open" command starts its program: cmd writes a file of the test's work folder."""
    fired = os.path.join(s.work, "fired.txt")
    s.write_remote([("Write", " 41", "cmd.exe /c echo fired>" + windows_path(fired))])
    s.start()
    s.press(b"A")
    if wait_for(lambda: os.path.exists(fired), 20):
        print("the program ran and wrote " + fired)
        return 0
    said = s.errors()
    # The null backend refuses every start with this reason.
    if "Cannot start" in said and "has no backend for this system" in said:
        print("skipped: this build has no Windows backend\n" + said)
        return SKIPPED
    print("no file was written; the program said:\n" + said)
    return 1


def close_window(s):
    """A "Close" command closes the window with its exact caption: Wine's notepad."""
    notepad = subprocess.Popen(["wine", "notepad.exe"], env=s.env, **QUIET)
    caption = "Untitled - Notepad"
    shown = wait_for(lambda: caption in subprocess.run(
        ["xwininfo", "-root", "-tree"], env=s.env, capture_output=True, text=True).stdout, 30)
    if not shown:
        print("notepad showed no window")
        return 1
    s.write_remote([("Close it", " 43", "Close", caption)])
    s.start()
    s.press(b"C")
    try:
        notepad.wait(20)
        print("the window closed and notepad ended:\n" + s.errors())
        return 0
    except subprocess.TimeoutExpired:
        pass
    if "has no backend for this system" in s.errors():
        print("skipped: this build has no Windows backend\n" + s.errors())
        return SKIPPED
    print("notepad is still there; the program said:\n" + s.errors())
    return 1


def main():
    checks = {"reading": reading, "plugged": plugged_in, "open": open_program,
              "close": close_window}
    if len(sys.argv) != 3 or sys.argv[2] not in checks:
        print(__doc__)
        return 2
    if not os.environ.get("WINEPATH"):
        print("WINEPATH must name the Qt and MinGW runtime folders (scripts/test-windows.sh)")
        return 1
    session = WineSession(os.path.abspath(sys.argv[1]))
    try:
        if sys.argv[2] == "close":
            session.start_display()
        session.prepare_prefix()
        return checks[sys.argv[2]](session)
    finally:
        session.close()


if __name__ == "__main__":
    sys.exit(main())
