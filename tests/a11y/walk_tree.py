#!/usr/bin/python3
"""Drives the real client over a live accessibility bus, as a screen reader or an automation tool
would, while a second client reads the whole tree without pause, as a screen reader does.

The main script logs in by setting field values and pressing actions, opens every page the
dashboard offers (and, in the wide layout, the side menu), switches width classes while a page
loads and while it is up, opens and closes the dialogs, menus and pickers a page offers, and goes
back. Each run uses one window width: run n takes WIDTHS[n % 5]. A11Y_RUNS (2 unless set) runs are
made, from run A11Y_FIRST_RUN (0 unless set) on.

The reader (this file with --reader PID) walks the application's tree again and again, as fast as
the bus answers: child counts, each child by index, one index past the end, names, roles, states
and action names; and it follows the focus, which is how readers meet popup menus (they are not
children of the application on the bus).

Fails when the client dies, when the window is not announced as a window, when a control a user
can reach has no name, when a control's name does not contain the text it shows (label in name),
when a control does not do what it offers (a menu button whose menu action opens nothing, Esc that
leaves the page instead of closing what is open), or when the buttons painted in list and table
rows are missing from the bus, unnamed or cannot be pressed.

Run inside a session bus with the accessibility bus started and an X server (see run_walk.sh)."""
import ctypes
import ctypes.util
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

import pyatspi
from gi.repository import Atspi, GLib  # pyatspi has required Atspi 2.0

# One width per run, in rotation: mobile, tablet (both sides of the edge), desktop and 4K. The first
# two, the runs of ./dev test, are a compact width and the desktop class with its side menu.
WIDTHS = (600, 1280, 400, 1921, 700)
HEIGHT = 800
NAMED_ROLES = {pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX,
               pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_TEXT, pyatspi.ROLE_PASSWORD_TEXT,
               pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_PAGE_TAB,
               pyatspi.ROLE_MENU_ITEM}
# Controls whose name must contain the text they show.
LABELLED_ROLES = {pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX,
                  pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_PAGE_TAB}
TEXT_ROLES = {pyatspi.ROLE_LABEL, pyatspi.ROLE_STATIC}
# An icon drawn from the icon font is a label named after its glyph ("visibility"): that name is no
# text on screen. Texts on screen here are never a single lower-case word with underscores.
ICON_NAME = re.compile(r"^[a-z][a-z0-9_]*$")

PRESS_ACTIONS = ("Press", "press", "click")
# Screens whose rows carry painted buttons: how the buttons' names start in the wide and the compact
# layout (None: the compact cards show theirs only when opened), and the button of the question a
# press brings up, pressed to answer it (None: the press is not tried).
ROW_BUTTONS = {
    "Our Sales History": ("Delete Purchase, ", "Delete Purchase, ", "Cancel"),
    "Customer Wallet": ("Purchase, ", None, None),
}
# Buttons a tour of a page never presses: they leave the session, change or send data, or lead to
# where the tour goes anyway. The rest are pressed once per kind to see what they open.
NOT_PRESSED = re.compile(r"^(Back|Dashboard|Logout|Log out|Login|Delete|Remove|Submit|Save|Send|"
                         r"Confirm|Update|Change|Add Offer$|Add Sub Party$|Complete|Copy|Clear|"
                         r"Scan Again|Refresh|Resend|Print)", re.I)
ANSWERS = ("Cancel", "Close", "No")
# A page with more than this many items is read up to it (and one past the end): the point is the
# race with the layout, not reading a hundred thousand customers.
MAX_CHILDREN = 400


class Died(Exception):
    pass


# ---------------------------------------------------------------------------------------------
# Waiting. Nothing here sleeps a fixed time: each wait polls for what it expects, and the pause
# between two polls ends early when the bus delivers anything (a focus event, a reply), so a wait
# lasts as long as the client takes. The deadlines are generous: a sanitizer build starting beside
# other builds on a small machine can be slow. They bound failures; a passing run never waits one
# out, except where the point is that nothing happens.


def wait_for_bus(seconds):
    """Runs this process's main context until it dispatches something from the bus, or `seconds`
    pass: a pause between two polls that wakes on the bus's traffic."""
    context = GLib.MainContext.default()
    timer = GLib.timeout_source_new(max(1, int(seconds * 1000)))
    timer.set_callback(lambda *_: False)
    timer.attach(context)
    try:
        context.iteration(True)
        while context.iteration(False):
            pass
    finally:
        timer.destroy()


class TimedOut(RuntimeError):
    pass


def until(check, what, timeout=45, client=None, poll=0.05):
    """Polls `check` until it answers something true and returns that answer; raises TimedOut(`what`)
    after `timeout` seconds, or Died as soon as `client` has exited."""
    end = time.monotonic() + timeout
    while True:
        if client is not None:
            alive(client)
        answer = check()
        if answer:
            return answer
        if time.monotonic() >= end:
            raise TimedOut(what() if callable(what) else what)
        wait_for_bus(min(poll, max(0.0, end - time.monotonic())))


def within(check, timeout, client=None):
    """`check`'s answer once it is true, or None when it is not within `timeout` seconds: for waits
    whose outcome may well be that nothing happens."""
    try:
        return until(check, "", timeout, client)
    except TimedOut:
        return None


class PageLeft(Exception):
    """Closing what a press opened left the page as well."""


def wide(width):
    return 801 <= width <= 1920


def other_class(width):
    """The width a page is switched to while it loads and while it is up: across the wide/compact edge."""
    return 1280 if not wide(width) else 600


# ---------------------------------------------------------------------------------------------
# The reader: a second process, since pyatspi is not made to be used from two threads.


class StopReading(Exception):
    pass


def app_of(pid):
    """The application on the bus that process `pid` runs, if it is there yet."""
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        try:
            app = desktop.getChildAtIndex(i)
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            pass
    return None


class Reader:
    def __init__(self, pid):
        self.pid = pid
        self.reads = 0
        self.walks = 0
        self.focus_events = 0
        self.past_end = 0
        self.menu_entries = 0
        self.past_end_seen = set()
        self.focus = None
        self.last_focus = None
        self.stopping = False
        self.visits = 0
        self.following = False
        self.context = GLib.MainContext.default()

    def stop(self, *_):
        self.stopping = True

    def on_focus(self, event):
        if event.detail1:
            self.focus = event.source
            self.focus_events += 1

    def pump(self):
        # Events reach this process only through the main context; a reader never blocks on it.
        for _ in range(200):
            if not self.context.iteration(False):
                break

    def client_alive(self):
        try:
            with open("/proc/%d/stat" % self.pid) as stat:
                return stat.read().rsplit(")", 1)[1].split()[0] not in ("Z", "X")
        except OSError:
            return False

    def read(self, node, depth, limit=60):
        """Reads one object and everything under it the way a reader does; an object that goes away
        while it is read ends that branch (that is allowed), the client dying is the failure."""
        if self.stopping:
            raise StopReading()
        self.visits += 1
        if self.visits % 16 == 0:
            self.follow_focus()
        try:
            node.name
            node.getRole()
            node.getState()
            self.reads += 3
            try:
                action = node.queryAction()
            except NotImplementedError:
                action = None
            if action is not None:
                actions = action.nActions
                self.reads += 1
                for i in range(actions):
                    action.getName(i)
                    self.reads += 1
            count = node.childCount
            self.reads += 1
        except StopReading:
            raise
        except Exception:
            return
        for i in range(min(count, MAX_CHILDREN)):
            try:
                child = node.getChildAtIndex(i)
                self.reads += 1
            except Exception:
                continue
            if child is not None and depth < limit:
                self.read(child, depth + 1, limit)
        # What a reader does when the count it holds is stale: asks one past the end. The client
        # must answer nothing.
        try:
            self.reads += 1
            beyond = node.getChildAtIndex(count)
            if beyond is not None:
                # Mostly a child added since the count was read; an object that answers past a count
                # that has not changed is worth a look.
                self.past_end += 1
                now = node.childCount
                self.reads += 1
                if now == count and len(self.past_end_seen) < 12:
                    self.past_end_seen.add("%s %r (%d children) answered %s %r" % (
                        node.getRoleName(), node.name, count, beyond.getRoleName(), beyond.name))
        except Exception:
            pass

    def follow_focus(self):
        """Reads what has the focus and its siblings: in a popup menu, the menu's entries."""
        if self.following:
            return
        self.following = True
        try:
            self.pump()
            node, self.focus = self.focus, None
            if node is None:
                node = self.last_focus
                if node is None:
                    return
            else:
                self.last_focus = node
                try:
                    if node.getRole() == pyatspi.ROLE_MENU_ITEM:
                        self.menu_entries += 1
                    self.reads += 1
                except Exception:
                    pass
            try:
                parent = node.parent
                self.reads += 1
            except Exception:
                parent = None
            self.read(parent if parent is not None else node, 0, limit=2)
        finally:
            self.following = False

    def run(self):
        signal.signal(signal.SIGTERM, self.stop)
        signal.signal(signal.SIGINT, self.stop)
        pyatspi.Registry.registerEventListener(self.on_focus, "object:state-changed:focused")
        app = None
        try:
            while not self.stopping and self.client_alive():
                if app is None:
                    app = app_of(self.pid)
                    if app is None:
                        # The client is not on the bus yet: nothing to read until the bus has news.
                        wait_for_bus(0.05)
                        continue
                    # Every read goes to the client, as a reader that keeps no copy of the tree.
                    app.set_cache_mask(Atspi.Cache.NONE)
                self.read(app, 0)
                self.walks += 1
                self.follow_focus()
        except StopReading:
            pass
        print(json.dumps({"reads": self.reads, "walks": self.walks, "focus_events": self.focus_events,
                          "past_end": self.past_end,
                          "menu_entries": self.menu_entries, "past_end_seen": sorted(self.past_end_seen)}), flush=True)


def start_reader(pid, log):
    return subprocess.Popen([sys.executable, os.path.abspath(__file__), "--reader", str(pid)],
                            stdout=subprocess.PIPE, stderr=log, text=True)


def stop_reader(reader):
    if reader.poll() is None:
        reader.send_signal(signal.SIGTERM)
    try:
        out, _ = reader.communicate(timeout=60)
    except subprocess.TimeoutExpired:
        reader.kill()
        out, _ = reader.communicate()
    lines = [line for line in (out or "").splitlines() if line.startswith("{")]
    return json.loads(lines[-1]) if lines else None


# ---------------------------------------------------------------------------------------------
# The main script.


def start_backend(data):
    """Starts the backend and returns it with the address it announces once it listens; what it
    writes goes on to backend.out beside the run's other logs."""
    out = open(os.path.join(data, "backend.out"), "w")
    proc = subprocess.Popen([BACKEND, "--port", "0", "--data", data, "--demo"], stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, text=True)
    announced = {}
    listening = threading.Event()

    def copy():
        # Read to the end, so that the backend never blocks on a full pipe.
        for line in proc.stdout:
            out.write(line)
            out.flush()
            m = re.search(r"listening on (\S+)", line)
            if m and not listening.is_set():
                announced["url"] = m.group(1)
                listening.set()
        listening.set()

    threading.Thread(target=copy, daemon=True).start()
    if listening.wait(30) and "url" in announced:
        return proc, announced["url"]
    proc.kill()
    raise RuntimeError("party-backend did not start")


def find_app(pid, client, timeout=90):
    return until(lambda: app_of(pid), "the client never showed up on the accessibility bus in %d s" % timeout,
                 timeout, client)


class _WindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("class_", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
                ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


_xlib = {}


def is_popup(window):
    """Whether an X window is a popup (a menu, a combo box's list, a tooltip): popups bypass window
    management, dialogs do not. xdotool cannot tell, Xlib can."""
    if not _xlib:
        lib = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
        lib.XOpenDisplay.restype = ctypes.c_void_p
        lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        lib.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(_WindowAttributes)]
        # A window gone before it is asked about is an X error, which would end the process.
        handler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda *_: 0)
        lib.XSetErrorHandler(handler)
        _xlib.update(lib=lib, display=lib.XOpenDisplay(None), handler=handler)
    attributes = _WindowAttributes()
    if not _xlib["display"] or not _xlib["lib"].XGetWindowAttributes(_xlib["display"], int(window),
                                                                      ctypes.byref(attributes)):
        return False
    return bool(attributes.override_redirect)


def is_side_menu(node):
    return node.name == "Side menu"


def walk(node, visit, depth=0, prune=None):
    if node is None or depth > 60:
        return
    try:
        if prune is not None and depth > 0 and prune(node):
            return
        visit(node)
        count = node.childCount
    except Exception:
        return  # an object that went away while we read it is fine; a crash is not
    for i in range(min(count, MAX_CHILDREN)):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        walk(child, visit, depth + 1, prune)


def showing(node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def sensitive(node):
    try:
        return node.getState().contains(pyatspi.STATE_SENSITIVE)
    except Exception:
        return False


def find_all(root, role, name=None, prune=None, test=None):
    found = []

    def visit(node):
        if node.getRole() == role and (name is None or node.name == name) and showing(node):
            if test is None or test(node):
                found.append(node)

    walk(root, visit, prune=prune)
    return found


def find(root, role, name, prune=None):
    found = find_all(root, role, name, prune)
    return found[0] if found else None


def wait_for(app, role, name, client, timeout=45, prune=None):
    return until(lambda: find(app, role, name, prune), "no %s named %r on screen" % (role, name), timeout,
                 client)


def alive(client):
    if client.poll() is not None:
        raise Died("the client exited with %s" % client.returncode)


def press(node):
    """Presses through the bus. A press that opens a popup menu runs the menu's own loop before the
    bus answers; the press has happened all the same, so a late answer is not an error."""
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    for wanted in PRESS_ACTIONS + ("ShowMenu", "showMenu"):
        if wanted in names:
            index = names.index(wanted)
            break
    else:
        index = 0
    try:
        action.doAction(index)
    except Exception as error:
        if "timeout" not in str(error).lower() and "NoReply" not in str(error):
            raise


def field_button(node):
    """A line edit's own icon button (its leading icon, its clear button): it opens nothing."""
    try:
        return node.parent.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_ENTRY)
    except Exception:
        return False


def describe(node, depth=4):
    path = []
    parent = node
    while parent is not None and len(path) < depth:
        try:
            path.append("%s:%s" % (parent.getRoleName(), parent.name))
            parent = parent.parent
        except Exception:
            break
    return " < ".join(path)


def normal(text):
    return " ".join(text.replace("\u00a0", " ").split()).casefold()


def shown_texts(node):
    """The text a control shows, as far as the bus tells it: its own Text interface (Qt 6.4 offers
    none for buttons, check boxes and tabs) and the labels laid inside it. A button that paints its
    text, or whose name was set over its text, shows nothing more on the bus than its name."""
    texts = []
    try:
        texts.append(node.queryText().getText(0, -1))
    except Exception:
        pass

    def visit(inner):
        if inner is not node and inner.getRole() in TEXT_ROLES and showing(inner):
            if not ICON_NAME.match(inner.name):
                texts.append(inner.name)

    walk(node, visit)
    return [t for t in (normal(t) for t in texts) if t]


class Tour:
    def __init__(self, width, findings):
        self.width = width
        self.findings = findings
        self.page = "Login"
        self.pages = []
        self.client = None
        self.app = None
        self.window = None
        self.opened = []
        self.pages_known = []
        self.dashboard = None
        self.pressed_role = None
        self.focus_events = 0

    def on_focus(self, event):
        if event.detail1:
            self.focus_events += 1

    # -- the window --

    def windows(self):
        return set(subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.client.pid)],
                                  capture_output=True, text=True).stdout.split())

    def resize(self, width):
        subprocess.run(["xdotool", "windowsize", self.window, str(width), str(HEIGHT)], check=False)

    def frame(self):
        for i in range(self.app.childCount):
            node = self.app.getChildAtIndex(i)
            if node is not None and node.getRole() in (pyatspi.ROLE_FRAME, pyatspi.ROLE_WINDOW):
                return node
        return None

    def wait_width(self, width, timeout=20):
        """Until the client has laid its window out at `width`: what the window reports is what
        the client has done, not what was asked of the X server."""
        def laid_out():
            try:
                return self.frame().queryComponent().getExtents(pyatspi.DESKTOP_COORDS).width == width
            except Exception:
                return False

        until(laid_out, "the window did not take the width %d" % width, timeout, self.client)

    def key(self, name, window=None):
        """Types a key into `window` (None: whatever holds the keyboard, as a popup does). Nothing
        manages windows under the test's X server, so focus is given by hand."""
        if window is not None:
            subprocess.run(["xdotool", "windowfocus", "--sync", window], check=False)
        subprocess.run(["xdotool", "key", "--clearmodifiers", name], check=False)

    # -- reading --

    def read_tree(self, root=None):
        """The settled read of the whole tree: every control a user can reach has a name, and the
        name contains the text it shows."""
        page = self.page

        def visit(node):
            role = node.getRole()
            if role in NAMED_ROLES and showing(node):
                name = node.name
                if not name.strip():
                    self.findings["unnamed"].add("%s | %s" % (page, describe(node)))
                elif role in LABELLED_ROLES:
                    for text in shown_texts(node):
                        if text not in normal(name):
                            self.findings["label"].add((page, node.getRoleName(), name, text))
            node.getState()
            if role in (pyatspi.ROLE_LABEL, pyatspi.ROLE_TEXT):
                try:
                    node.queryText().getText(0, -1)
                except NotImplementedError:
                    pass
        walk(root if root is not None else self.app, visit)

    def page_node(self):
        """The showing page of the window's stack."""
        found = []

        def visit(node):
            if not found and node.getRole() == pyatspi.ROLE_LAYERED_PANE and showing(node):
                for i in range(node.childCount):
                    child = node.getChildAtIndex(i)
                    if child is not None and showing(child):
                        found.append(child)
                        return

        walk(self.frame(), visit)
        return found[0] if found else None

    def current(self):
        """The page on show, told apart by its object."""
        node = self.page_node()
        try:
            return (node.path, node.name) if node is not None else None
        except Exception:
            return None

    def settle(self, dialog=None, timeout=20):
        """Until what is on show has loaded: no spinner shows in the page (pages fill in from the
        backend behind one), or in `dialog`, which may fill in on its own (a file dialog reads its
        folder), and two reads of it running find the same controls with the same names. What does
        not settle in time is read as it is then, and said so."""
        last = [None]

        def settled():
            root = dialog if dialog is not None else self.page_node()
            if root is None:
                return False
            now = []
            spinners = []

            def visit(node):
                name = node.name
                if name == "Loading" and showing(node):
                    spinners.append(node)
                if dialog is not None:
                    now.append((name, node.childCount))

            walk(root, visit)
            same = dialog is None or now == last[0]
            last[0] = now
            return same and not spinners

        if within(settled, timeout, self.client) is None:
            print("  %s: still changing or loading after %d s; read as it is" % (self.page, timeout), flush=True)

    def wait_page_change(self, before, timeout=45):
        def changed():
            now = self.current()
            return now if now is not None and now != before else None

        return until(changed, lambda: "%s: the page did not change" % self.page, timeout, self.client)

    def wait_page(self, page, timeout=45):
        until(lambda: self.current() == page, lambda: "%s: did not come back to %r" % (self.page, page), timeout,
              self.client)

    # -- steps --

    def login(self):
        mobile = wait_for(self.app, pyatspi.ROLE_TEXT, "Mobile Number", self.client)
        mobile.queryEditableText().setTextContents("9876543210")
        password = (find(self.app, pyatspi.ROLE_PASSWORD_TEXT, "Password")
                    or find(self.app, pyatspi.ROLE_TEXT, "Password"))
        password.queryEditableText().setTextContents("demo1234")
        press(wait_for(self.app, pyatspi.ROLE_PUSH_BUTTON, "Login", self.client))
        wait_for(self.app, pyatspi.ROLE_LABEL, "Quick Actions", self.client)
        self.page = "Dashboard"

    def entries(self, in_menu):
        """The names of the pages the dashboard tiles (or the side menu's entries) open."""
        names = []

        def inside_menu(node):
            parent = node.parent
            while parent is not None:
                if is_side_menu(parent):
                    return True
                parent = parent.parent
            return False

        for node in find_all(self.app, pyatspi.ROLE_PUSH_BUTTON):
            if node.name and sensitive(node) and inside_menu(node) == in_menu:
                names.append(node.name)
        # Not pages: the way back, logging out, and the overflow menu beside the title.
        return [n for n in dict.fromkeys(names) if n not in ("Back", "Logout", "Dashboard", "More options")]

    def switch_while_loading(self):
        """Crosses the width-class edge and back while the page is being built."""
        self.resize(other_class(self.width))
        self.wait_width(other_class(self.width))
        self.resize(self.width)
        self.wait_width(self.width)

    def open_page(self, label, in_menu):
        before = self.current()
        prune = None if in_menu else is_side_menu
        root = self.app
        if in_menu:
            menus = find_all(self.app, pyatspi.ROLE_FILLER, "Side menu")
            root = menus[0] if menus else self.app
        entry = find(root, pyatspi.ROLE_PUSH_BUTTON, label, prune)
        if entry is None:
            raise RuntimeError("%s: no %s named %r" % (self.page, "menu entry" if in_menu else "tile", label))
        press(entry)
        self.switch_while_loading()
        page = self.wait_page_change(before)
        self.page = label
        self.pages.append(label + (" (menu)" if in_menu else ""))
        self.settle()
        return page

    def go_back(self, to, by_key=False):
        """Back as a user goes back: the Back button where the layout shows one, else Esc."""
        back = None if by_key else find(self.app, pyatspi.ROLE_PUSH_BUTTON, "Back", is_side_menu)
        if back is not None:
            press(back)
        else:
            self.key("Escape", self.window)
        self.wait_page(to)

    def back_to_dashboard(self):
        for _ in range(5):
            if self.current() == self.dashboard:
                return
            before = self.current()
            back = find(self.app, pyatspi.ROLE_PUSH_BUTTON, "Back", is_side_menu)
            if back is not None:
                press(back)
            else:
                self.key("Escape", self.window)
            self.wait_page_change(before)
        self.wait_page(self.dashboard)

    def tour(self, dashboard):
        """Opens every page from the dashboard, tours it, and comes back."""
        for number, label in enumerate(self.entries(in_menu=False)):
            alive(self.client)
            self.open_page(label, in_menu=False)
            self.read_tree()
            self.row_buttons(label, self.width)
            self.explore()
            # Switch layouts with the page up, then read everything again.
            self.resize(other_class(self.width))
            self.wait_width(other_class(self.width))
            self.settle()
            self.read_tree()
            self.row_buttons(label, other_class(self.width), press_one=False)
            self.resize(self.width)
            self.wait_width(self.width)
            self.settle()
            self.read_tree()
            # Every other page goes back with Esc even where a Back button shows: both ways are used.
            self.go_back(dashboard, by_key=number % 2 == 1)
            self.page = "Dashboard"

    def menu_tour(self, dashboard):
        """In the wide layout every page is also reached from the side menu, page to page."""
        for label in self.entries(in_menu=True) + ["Dashboard"]:
            alive(self.client)
            if not self.menus_showing():
                # A page that keeps its menu in a drawer: its Menu button opens it.
                press(wait_for(self.app, pyatspi.ROLE_PUSH_BUTTON, "Menu", self.client))
                self.drawer_in()
            self.open_page(label, in_menu=True)
            self.read_tree()
        self.page = "Dashboard"

    def row_buttons(self, label, width, press_one=True):
        if label not in ROW_BUTTONS:
            return
        wide_prefix, compact_prefix, answer = ROW_BUTTONS[label]
        prefix = wide_prefix if wide(width) else compact_prefix
        if prefix is not None:
            check_row_buttons(self.app, self.client, prefix, answer if press_one else None)

    def explore(self, depth=0):
        """Presses, once per kind, each button of the page that may open a dialog, a menu, a picker or
        a page, reads what it opened, and closes it again. A page opened that way is toured too, one
        level down: the forms the list pages open hold the pickers."""
        page = self.current()
        label = self.page
        kinds = set()
        tiles = set(self.pages_known)

        def candidate(node):
            name = node.name
            kind = name.split(",")[0].strip()
            return (name and sensitive(node) and kind not in kinds and kind not in tiles
                    and not NOT_PRESSED.match(name) and not field_button(node))

        roles = (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_COMBO_BOX)
        while True:
            alive(self.client)
            nodes = [n for role in roles for n in find_all(self.app, role, prune=is_side_menu, test=candidate)]
            if not nodes:
                return
            node = nodes[0]
            name = node.name
            kinds.add(name.split(",")[0].strip())
            try:
                self.try_open(node, name, page, depth)
            except PageLeft:
                if depth:
                    raise
                # The page is opened again from the dashboard, and its tour goes on from there.
                self.back_to_dashboard()
                self.open_page(label, in_menu=False)
                self.pages.pop()
                return

    def menus_showing(self):
        return len(find_all(self.app, pyatspi.ROLE_FILLER, "Side menu"))

    def drawer_in(self):
        """Until the side menus on show, one of them sliding in as a drawer, have come to rest at the
        left of what holds them."""
        def at_rest(menu):
            try:
                x = menu.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).x
                return x == menu.parent.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).x
            except Exception:
                return False

        def all_at_rest():
            menus = find_all(self.app, pyatspi.ROLE_FILLER, "Side menu")
            return menus and all(at_rest(menu) for menu in menus)

        until(all_at_rest, lambda: "%s: the side menu did not slide in" % self.page, 20, self.client)

    def try_open(self, node, name, page, depth):
        windows = self.windows()
        tops = self.app.childCount
        menus = self.menus_showing()
        action = node.queryAction()
        actions = [action.getName(i) for i in range(action.nActions)]
        self.pressed_role = node.getRoleName()
        press(node)
        if self.wait_opened(name, page, windows, tops, menus, depth):
            return
        if actions == ["ShowMenu"]:
            # The only thing the button offers a reader opened nothing; a mouse user still gets the
            # menu, so the popup is opened that way to follow it.
            self.findings["dead"].add((self.page, node.getRoleName(), name, "ShowMenu opens no menu"))
            extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            subprocess.run(["xdotool", "mousemove", "--sync", str(extents.x + extents.width // 2),
                            str(extents.y + extents.height // 2), "click", "1"], check=False)
            self.wait_opened(name, page, windows, tops, menus, depth)

    def wait_opened(self, name, page, windows, tops, menus, depth):
        """Waits for what a press opened (a dialog, a popup, a drawer or a page), reads it and closes
        it. False when nothing opened: the button acts in place (a filter, a field's own control).
        The wait is long enough for a loaded machine; only a press that opens nothing sits it out."""
        def opened():
            if self.windows() - windows or self.app.childCount > tops:
                return "window"
            if self.menus_showing() > menus:
                return "drawer"
            now = self.current()
            return "page" if now is not None and now != page else None

        what = within(opened, 5, self.client)
        if what is None:
            return False
        if what == "window":
            # A dialog's window can be mapped a moment before the bus lists it; a popup is never
            # listed.
            new = self.windows() - windows
            popup = new and all(is_popup(window) for window in new) and self.app.childCount <= tops
            if not popup and within(lambda: self.app.childCount > tops, 2, self.client):
                self.close_dialog(name, tops, sorted(self.windows() - windows))
            else:
                self.close_popup(name, windows, page)
            return True
        if what == "drawer":
            self.opened.append("%s > %s: drawer" % (self.page, name))
            self.drawer_in()
            self.read_tree()
            self.key("Escape", self.window)
            within(lambda: self.menus_showing() <= menus or self.current() != page, 10, self.client)
            if self.current() != page:
                self.findings["dead"].add((self.page, self.pressed_role, name,
                                           "Esc in the side menu it opens leaves the page instead of "
                                           "closing the menu"))
                raise PageLeft()
            if self.menus_showing() > menus:
                raise RuntimeError("%s: Esc did not close the side menu that %r opened" % (self.page, name))
            return True
        self.opened.append("%s > %s: page" % (self.page, name))
        saved = self.page
        self.page = "%s > %s" % (saved, name)
        self.settle()
        self.read_tree()
        if depth == 0:
            self.explore(depth + 1)
        self.key("Escape", self.window)
        self.wait_page(page)
        self.page = saved
        return True

    def close_dialog(self, name, tops, new_windows):
        dialog = self.app.getChildAtIndex(self.app.childCount - 1)
        self.opened.append("%s > %s: dialog %r" % (self.page, name, dialog.name if dialog else None))
        saved = self.page
        self.page = "%s > %s (dialog)" % (saved, name)
        self.settle(dialog)
        self.read_tree(dialog)
        for answer in ANSWERS:
            button = find(dialog, pyatspi.ROLE_PUSH_BUTTON, answer)
            if button is not None:
                press(button)
                break
        else:
            self.key("Escape", new_windows[-1] if new_windows else None)
        self.page = saved
        until(lambda: self.app.childCount <= tops,
              lambda: "%s: the dialog %r that %r opened did not close" % (self.page, dialog.name, name), 20,
              self.client)

    def close_popup(self, name, windows, page):
        """A popup is followed by its focus: arrow onto its first entry, then close it with Esc,
        which closes the popup and nothing else."""
        self.opened.append("%s > %s: popup" % (self.page, name))
        # Qt gives the keys to the open popup wherever the keyboard's focus is; the arrow has landed
        # when the entry it reached tells the bus it has the focus.
        before = self.focus_events
        self.key("Down")
        if within(lambda: self.focus_events > before, 5, self.client) is None:
            print("  %s > %s: no entry of the popup took the focus" % (self.page, name), flush=True)
        self.key("Escape")
        until(lambda: not self.windows() - windows,
              lambda: "%s: the popup that %r opened did not close" % (self.page, name), 10, self.client)
        # Whatever else the key did has happened once the page reads as it stays.
        self.settle()
        if self.current() != page:
            self.findings["dead"].add((self.page, self.pressed_role, name,
                                       "Esc that closes its popup leaves the page as well"))
            raise PageLeft()


def check_row_buttons(app, client, prefix, answer):
    """The row buttons are push buttons on the bus, named after their row, with a press action;
    pressing one does what a click does (here: asks its question, answered with `answer`)."""
    found = []

    def visit(node):
        if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and showing(node) and node.name.startswith(prefix):
            found.append(node)

    def listed():
        walk(app, visit)
        return found

    until(listed, "no row button named %r... on screen" % prefix, 45, client)
    if len(set(node.name for node in found)) < min(len(found), 2):
        raise RuntimeError("row buttons do not tell their rows apart: %r" % found[0].name)
    for node in found:
        action = node.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        if not any(name in PRESS_ACTIONS for name in names):
            raise RuntimeError("row button %r offers no press action, only %s" % (node.name, names))
    if answer is not None:
        tops = app.childCount
        press(found[0])
        press(wait_for(app, pyatspi.ROLE_PUSH_BUTTON, answer, client))
        until(lambda: app.childCount <= tops, "the question of %r did not close" % found[0].name, 20, client)
    print("  %d row buttons on the bus, e.g. %r%s" % (len(found), found[0].name,
                                                     ", pressed" if answer is not None else ""), flush=True)


def one_run(run, findings):
    width = WIDTHS[run % len(WIDTHS)]
    started = time.time()
    data = tempfile.mkdtemp(prefix="party-a11y-")
    backend, url = start_backend(data)
    env = dict(os.environ, PARTY_BASE_URL=url, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               XDG_CONFIG_HOME=os.path.join(data, "config"), QT_QPA_PLATFORM="xcb")
    log = open(os.path.join(data, "client.log"), "w+")
    reader_log = open(os.path.join(data, "reader.log"), "w+")
    client = subprocess.Popen([CLIENT], env=env, stdout=log, stderr=subprocess.STDOUT)
    # The reader starts with the client, so it reads from the login page to the end of the run.
    reader = start_reader(client.pid, reader_log)
    tour = Tour(width, findings)
    tour.client = client
    pyatspi.Registry.registerEventListener(tour.on_focus, "object:state-changed:focused")
    stats = None
    try:
        tour.app = app = find_app(client.pid, client)
        # The application can reach the bus a moment before its window is listed.
        within(lambda: app.childCount > 0, 30, client)
        frames = [app.getChildAtIndex(i) for i in range(app.childCount)]
        if not any(f is not None and f.getRole() in (pyatspi.ROLE_FRAME, pyatspi.ROLE_WINDOW) for f in frames):
            raise RuntimeError("the main window is announced as %s, not as a window"
                               % [f.getRoleName() for f in frames if f is not None])
        tour.window = sorted(until(tour.windows, "the client's window is not mapped", 30, client))[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", tour.window], check=False)
        tour.resize(width)
        tour.wait_width(width)
        tour.login()
        tour.dashboard = dashboard = tour.current()
        tour.read_tree()
        tour.pages_known = tour.entries(in_menu=False) + ["Dashboard"]
        tour.tour(dashboard)
        if wide(width):
            tour.menu_tour(dashboard)
        alive(client)
        if reader.poll() is not None:
            raise RuntimeError("the reader stopped before the end of the run (its log: %s)" % reader_log.name)
    except Exception as error:
        # Whatever the script met, a client that died meanwhile is the failure to report.
        if not isinstance(error, Died):
            try:
                client.wait(10)
            except subprocess.TimeoutExpired:
                pass
        log.seek(0)
        sys.stderr.write(log.read()[-12000:])
        reader_log.seek(0)
        sys.stderr.write(reader_log.read()[-3000:])
        if client.poll() is not None and not isinstance(error, Died):
            raise Died("the client exited with %s (the script was at: %s: %s)"
                       % (client.returncode, type(error).__name__, error)) from error
        raise
    finally:
        pyatspi.Registry.deregisterEventListener(tour.on_focus, "object:state-changed:focused")
        stats = stop_reader(reader)
        if client.poll() is None:
            client.terminate()
            client.wait(10)
        backend.terminate()
        backend.wait(10)
        print("run %d: width %d, %.0f s, reader %s\n  pages: %s\n  opened: %s" % (
            run, width, time.time() - started,
            ("%(reads)d reads in %(walks)d walks, %(focus_events)d focus events (%(menu_entries)d on popup menu "
             "entries), %(past_end)d answers past the end" % stats)
            if stats else "gave no figures",
            ", ".join(tour.pages), "; ".join(tour.opened)), flush=True)
        if stats and stats["past_end_seen"]:
            print("  answered one past the end of an unchanged child count:\n    "
                  + "\n    ".join(stats["past_end_seen"]), flush=True)
    if stats is None or stats["walks"] < 1:
        raise RuntimeError("the reader never finished a walk of the tree")
    shutil.rmtree(data, ignore_errors=True)  # a failed run keeps its logs


def main():
    runs = int(os.environ.get("A11Y_RUNS", "2"))
    first = int(os.environ.get("A11Y_FIRST_RUN", "0"))
    findings = {"unnamed": set(), "label": set(), "dead": set()}
    for run in range(first, first + runs):
        one_run(run, findings)
    failed = False
    if findings["unnamed"]:
        print("Controls without a name:\n  " + "\n  ".join(sorted(findings["unnamed"])))
        failed = True
    if findings["label"]:
        print("Names that do not contain the text shown (page | role | name | text shown):\n  " + "\n  ".join(
            " | ".join(f) for f in sorted(findings["label"])))
        failed = True
    if findings["dead"]:
        print("Controls that do not do what they offer (page | role | name | what):\n  " + "\n  ".join(
            " | ".join(f) for f in sorted(findings["dead"])))
        failed = True
    if failed:
        sys.exit(1)


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--reader":
        Reader(int(sys.argv[2])).run()
    else:
        CLIENT, BACKEND = sys.argv[1], sys.argv[2]
        main()
