#!/usr/bin/python3
"""Plotvane as a screen reader meets it: every window opened by keys, in each of the three
languages, and its accessibility tree walked over AT-SPI.

Counts, per language and window, the focusable objects without a name, the windows and
dialogs without a name, and the sliders whose value is not the number their box shows; exits
with 1 when any count is not 0.

Run by hand, not by `make test`: it needs a real X server with a window manager and the
accessibility bus, which it starts itself on a free display (Xvfb, openbox, a D-Bus session).
Debian packages: xvfb openbox xdotool dbus at-spi2-core python3-pyatspi.

    tools/atspi-audit.py [PROGRAM]          # PROGRAM: build/release/plotvane by default
    tools/atspi-audit.py -v [PROGRAM]       # also lists what each count found
    tools/atspi-audit.py English [PROGRAM]  # one language (or two) only

The mouse is never moved: every window is reached with keys sent by xdotool, but for the about
box, whose key is pressed by its AT-SPI action.
"""

import os
import subprocess
import sys
import time

VERBOSE = "-v" in sys.argv[1:]
LANGUAGES = [a for a in ("Ukrainian", "Russian", "English") if a in sys.argv[1:]] or \
    ["Ukrainian", "Russian", "English"]
ARGS = [a for a in sys.argv[1:] if a != "-v" and a not in LANGUAGES]
HERE = os.path.dirname(os.path.abspath(__file__))
PROGRAM = os.path.abspath(ARGS[0] if ARGS else os.path.join(HERE, "..", "build", "release",
                                                            "plotvane"))


def free_display():
    for n in range(90, 200):
        if not os.path.exists("/tmp/.X11-unix/X%d" % n) and not os.path.exists("/tmp/.X%d-lock" % n):
            return ":%d" % n
    sys.exit("atspi-audit: no free X display")


def outer():
    """Starts an X server and runs the audit again inside a D-Bus session on it."""
    display = free_display()
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1366x768x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        for _ in range(50):
            if os.path.exists("/tmp/.X11-unix/X" + display[1:]):
                break
            time.sleep(0.1)
        env = dict(os.environ, DISPLAY=display, ATSPI_AUDIT_INNER="1")
        return subprocess.call(["dbus-run-session", "--", sys.executable, __file__] + sys.argv[1:],
                               env=env)
    finally:
        xvfb.terminate()
        xvfb.wait()


# ---- inside the session -------------------------------------------------------------------

def inner():
    helpers = [subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL),
               subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)]
    time.sleep(1.5)
    import pyatspi  # the registry needs the bus started above

    global ATSPI
    ATSPI = pyatspi
    results = []
    try:
        for language in LANGUAGES:
            results += Audit(language).run()
    finally:
        for h in reversed(helpers):
            h.terminate()
    return report(results)


def key(*keys):
    for k in keys:
        subprocess.call(["xdotool", "key", "--clearmodifiers", k])
        time.sleep(0.35)
    time.sleep(0.4)


def type_text(text):
    subprocess.call(["xdotool", "type", "--delay", "40", text])
    time.sleep(0.4)


class Audit:
    def __init__(self, language):
        self.language = language
        # (language, window, its name, objects, focusable, unnamed focusable, unnamed window,
        #  sliders off, details)
        self.found = []

    # -- the program's tree --
    def app(self):
        for _ in range(50):
            for a in ATSPI.Registry.getDesktop(0):
                if a is not None and a.name == "Plotvane" and self.pid_of(a) == self.process.pid:
                    return a
            time.sleep(0.2)
        raise RuntimeError("Plotvane is not on the accessibility bus")

    @staticmethod
    def pid_of(app):
        try:
            return app.get_process_id()
        except Exception:
            return None

    def windows(self):
        shown = []
        for w in self.app():
            if w is None:
                continue
            st = w.getState()
            if st.contains(ATSPI.STATE_SHOWING) or st.contains(ATSPI.STATE_VISIBLE):
                shown.append(w)
        return shown

    def active(self):
        for _ in range(20):
            for w in self.windows():
                if w.getState().contains(ATSPI.STATE_ACTIVE):
                    return w
            time.sleep(0.2)
        return None

    def focused(self):
        """The focused object of the active window."""
        def find(a, depth):
            if a.getState().contains(ATSPI.STATE_FOCUSED) and depth > 0:
                return a
            if depth > 14:
                return None
            for c in a:
                if c is not None:
                    f = find(c, depth + 1)
                    if f is not None:
                        return f
            return None
        w = self.active()
        return find(w, 0) if w is not None else None

    # -- a walk --
    def walk(self, label, window=None):
        window = window or self.active()
        if window is None:
            self.found.append((self.language, label, "", 0, 0, 0, 1, 0, [(True, "no active window")]))
            return None
        objects, focusable, unnamed, sliders, details = 0, 0, 0, 0, []
        unnamed_window = 0 if window.name.strip() else 1
        if unnamed_window:
            details.append((True, "the window (%s) has no name" % window.getRoleName()))

        def visit(a, path, depth):
            nonlocal objects, focusable, unnamed, sliders
            st = a.getState()
            if depth > 0 and not st.contains(ATSPI.STATE_SHOWING):
                return
            role = a.getRoleName()
            here = "%s/%s '%s'" % (path, role, a.name)
            objects += 1
            focusable += st.contains(ATSPI.STATE_FOCUSABLE)
            if st.contains(ATSPI.STATE_FOCUSABLE) and not a.name.strip():
                unnamed += 1
                details.append((True, "focusable without a name: " + here))
            if role in ("dialog", "alert") and not a.name.strip() and depth > 0:
                unnamed += 1
                details.append((True, "dialog without a name: " + here))
            if role == "slider":
                off = self.slider_off(a)
                details.append((bool(off), "slider %s: %s" % (
                    here, off or "reads %r as its box" % a.queryValue().currentValue)))
                sliders += bool(off)
            # Cells of a list or a table are named by what they hold.
            if role in ("table", "list", "tree table", "tree", "list box"):
                return
            for c in a:
                if c is not None:
                    visit(c, here, depth + 1)

        visit(window, "", 0)
        self.found.append((self.language, label, window.name, objects, focusable, unnamed,
                           unnamed_window, sliders, details))
        return window

    @staticmethod
    def slider_off(slider):
        """What differs between a parameter's slider and the box beside it, if anything."""
        parent = slider.parent
        siblings = [parent.getChildAtIndex(i) for i in range(parent.childCount)]
        at = siblings.index(slider) if slider in siblings else -1
        box = next((s for s in siblings[at + 1:] if s is not None and s.getRoleName() == "text"),
                   None)
        if box is None:
            return "no box beside it"
        text = box.queryText().getText(0, -1).strip()
        value = slider.queryValue().currentValue
        try:
            shown = float(text)
        except ValueError:
            return "its box shows %r" % text
        return None if abs(value - shown) <= 1e-9 * max(1.0, abs(shown)) else \
            "reads %r, its box shows %r" % (value, text)

    @staticmethod
    def find(a, wanted, depth=0):
        if a is None or depth > 14:
            return None
        if wanted(a):
            return a
        for c in a:
            f = Audit.find(c, wanted, depth + 1)
            if f is not None:
                return f
        return None

    # -- by keys --
    def f6_until(self, wanted):
        for _ in range(7):
            w = self.active()
            if w is not None and wanted(w):
                return w
            key("F6")
        return None

    def tab_until(self, wanted, keys="Tab"):
        for _ in range(40):
            f = self.focused()
            if f is not None and wanted(f):
                return f
            key(keys)
        return None

    def run(self):
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
                   QT_ACCESSIBILITY="1")
        self.process = subprocess.Popen([PROGRAM], env=env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        try:
            self.app()
            time.sleep(1.0)
            self.scenario()
        finally:
            self.process.terminate()
            self.process.wait()
        return self.found

    def scenario(self):
        main = self.active()
        # The language menu opens on the one in use (Ukrainian, the last of three).
        key("F4")
        key({"Ukrainian": "Escape", "Russian": "Up", "English": "Up"}[self.language])
        if self.language != "Ukrainian":
            if self.language == "English":
                key("Up")
            key("Return")
        main = self.walk("main window, calculator page")
        key("F2")
        self.walk("precision dialog")
        key("Escape")
        key("ctrl+Tab")
        self.walk("main window, plot page")
        self.tab_until(lambda f: f.getRoleName() == "check box")
        key("space")
        self.walk("main window, plot page with the interval")
        key("space")
        self.tab_until(lambda f: f.getRoleName() == "text", "shift+Tab")
        key("F2")
        self.walk("plot style dialog")
        key("Escape")
        self.tab_until(lambda f: f.getRoleName() == "text", "shift+Tab")
        type_text("A*X^2+B*X-2")
        key("Return")
        time.sleep(1.0)
        plot = self.walk("plot window")
        known = {main.name, plot.name} if plot is not None and main is not None else set()
        nav = self.f6_until(lambda w: w.name not in known)
        self.walk("navigator", nav)
        if nav is not None:
            known.add(nav.name)
        key("F9")
        panel = self.walk("parameters panel")
        if panel is not None:
            known.add(panel.name)
        key("Return")  # Set value on the first slider
        self.walk("Set value")
        key("ctrl+a")
        type_text("2.5")
        key("Return")
        first = self.focused()
        self.tab_until(lambda f: f.getRoleName() == "slider" and first is not None and
                       f.name != first.name)
        key("Return")  # Set value on the second, answered with what is not a number
        key("ctrl+a")
        type_text("x")
        key("Return")
        self.walk("message box")
        key("Return")  # its OK: Set value again
        key("Escape")
        self.walk("parameters panel after Set value A = 2.5", panel)
        key("ctrl+m")
        self.walk("Animate dialog")
        key("Escape")
        self.f6_until(lambda w: plot is not None and w.name == plot.name)
        key("Tab")  # catches the first curve: the results panel opens
        key("r")
        time.sleep(1.0)
        results = self.f6_until(lambda w: w.name not in known)
        self.walk("results panel", results)
        key("Escape")
        nav = self.f6_until(lambda w: nav is not None and w.name == nav.name)
        self.tab_until(lambda f: f.getRoleName() in ("combo box", "text"))
        key("Menu", "Down", "Down", "Down", "Down", "Down", "Return")
        time.sleep(0.5)
        self.walk("table of values")
        key("Escape")
        self.f6_until(lambda w: plot is not None and w.name == plot.name)
        for _ in range(3):  # lets the curve go, then leaves the plot
            w = self.active()
            if w is None or (main is not None and w.name == main.name):
                break
            key("Escape")
        # Qt leaves a focused state behind on controls the focus has left, so the About key is
        # pressed by its action, as a screen reader presses it, rather than sought with Tab.
        about = self.find(self.active(), lambda a: a.getRoleName() == "push button" and
                          a.name in ("About", "О программе", "Про програму"))
        if about is not None:
            about.queryAction().doAction(0)
            time.sleep(1.0)
        self.walk("about box")
        key("Return")


def report(results):
    width = max(len(r[1]) for r in results)
    print("%-10s %-*s %7s %9s %7s %6s %7s  %s" % ("language", width, "window", "objects",
                                                 "focusable", "unnamed", "dialog", "sliders",
                                                 "its name"))
    bad = 0
    for (language, window, name, objects, focusable, unnamed, unnamed_window, sliders,
         details) in results:
        print("%-10s %-*s %7d %9d %7d %6d %7d  %s" % (language, width, window, objects,
                                                     focusable, unnamed, unnamed_window,
                                                     sliders, name))
        problems = unnamed + unnamed_window + sliders
        bad += problems
        for problem, text in details:
            if VERBOSE or problem:
                print("    " + text)
    print("total: %d" % bad)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(inner() if os.environ.get("ATSPI_AUDIT_INNER") else outer())
