#!/usr/bin/python3
"""Drives the real client over a live accessibility bus, as a screen reader or an automation tool
would: logs in by setting field values and pressing actions, opens every screen the dashboard
offers in the wide and the compact layout, switches widths while a screen is up, and reads the
whole tree after each step. Fails when the client dies, when the window is not announced as a
window, when a control a user can reach has no name, or when the buttons painted in list and
table rows are missing from the bus, unnamed or cannot be pressed.

Run inside a session bus with the accessibility bus started and an X server (see run_walk.sh)."""
import os
import re
import subprocess
import sys
import tempfile
import time

import pyatspi

CLIENT, BACKEND = sys.argv[1], sys.argv[2]
RUNS = int(os.environ.get("A11Y_RUNS", "3"))
NAMED_ROLES = {pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX,
               pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_TEXT, pyatspi.ROLE_PASSWORD_TEXT,
               pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_PAGE_TAB,
               pyatspi.ROLE_MENU_ITEM}

PRESS_ACTIONS = ("Press", "press", "click")
# Screens whose rows carry painted buttons: how the buttons' names start in the wide and the compact
# layout (None: the compact cards show theirs only when opened), and the button of the question a
# press brings up, pressed to answer it (None: the press is not tried).
ROW_BUTTONS = {
    "Our Sales History": ("Delete Purchase, ", "Delete Purchase, ", "Cancel"),
    "Customer Wallet": ("Purchase, ", None, None),
}


class Died(Exception):
    pass


def start_backend(data):
    out = open(os.path.join(data, "backend.out"), "w+")
    proc = subprocess.Popen([BACKEND, "--port", "0", "--data", data, "--demo"], stdout=out,
                            stderr=subprocess.STDOUT)
    for _ in range(100):
        out.seek(0)
        m = re.search(r"listening on (\S+)", out.read())
        if m:
            return proc, m.group(1)
        time.sleep(0.1)
    raise RuntimeError("party-backend did not start")


# Waits are generous: a sanitizer build starting beside other builds on a small machine can take
# tens of seconds to reach the bus. They bound failures only; a passing run never waits them out.
def find_app(pid, client, timeout=90):
    end = time.time() + timeout
    while time.time() < end:
        alive(client)
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app is not None and app.get_process_id() == pid:
                    return app
            except Exception:
                pass
        time.sleep(0.2)
    raise RuntimeError("the client never showed up on the accessibility bus in %d s" % timeout)


def walk(node, visit, depth=0):
    if node is None or depth > 60:
        return
    try:
        visit(node)
        count = node.childCount
    except Exception:
        return  # an object that went away while we read it is fine; a crash is not
    for i in range(min(count, 400)):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        walk(child, visit, depth + 1)


def showing(node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def find(app, role, name):
    found = []

    def visit(node):
        if node.getRole() == role and node.name == name and showing(node):
            found.append(node)

    walk(app, visit)
    return found[0] if found else None


def wait_for(app, role, name, client, timeout=45):
    end = time.time() + timeout
    while time.time() < end:
        alive(client)
        node = find(app, role, name)
        if node is not None:
            return node
        time.sleep(0.2)
    raise RuntimeError("no %s named %r on screen" % (role, name))


def alive(client):
    if client.poll() is not None:
        raise Died("the client exited with %s" % client.returncode)


def press(node):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("Press", "press", "click", "SetFocus"):
            if action.getName(i) != "SetFocus":
                action.doAction(i)
                return
    action.doAction(0)


def check_row_buttons(app, client, prefix, answer):
    """The row buttons are push buttons on the bus, named after their row, with a press action;
    pressing one does what a click does (here: asks its question, answered with `answer`)."""
    found = []

    def visit(node):
        if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and showing(node) and node.name.startswith(prefix):
            found.append(node)

    end = time.time() + 45
    while not found and time.time() < end:
        alive(client)
        walk(app, visit)
        if not found:
            time.sleep(0.3)
    if not found:
        raise RuntimeError("no row button named %r... on screen" % prefix)
    if len(set(node.name for node in found)) < min(len(found), 2):
        raise RuntimeError("row buttons do not tell their rows apart: %r" % found[0].name)
    for node in found:
        action = node.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        if not any(name in PRESS_ACTIONS for name in names):
            raise RuntimeError("row button %r offers no press action, only %s" % (node.name, names))
    if answer is not None:
        press(found[0])
        press(wait_for(app, pyatspi.ROLE_PUSH_BUTTON, answer, client))
        time.sleep(0.3)
    print("  %d row buttons on the bus, e.g. %r%s" % (len(found), found[0].name,
                                                     ", pressed" if answer is not None else ""), flush=True)


def read_tree(app, unnamed):
    def visit(node):
        role = node.getRole()
        if role in NAMED_ROLES and showing(node) and not node.name.strip():
            path = []
            parent = node
            while parent is not None and len(path) < 4:
                path.append("%s:%s" % (parent.getRoleName(), parent.name))
                parent = parent.parent
            unnamed.add(" < ".join(path))
        node.getState()
        if role in (pyatspi.ROLE_LABEL, pyatspi.ROLE_TEXT):
            try:
                node.queryText().getText(0, -1)
            except NotImplementedError:
                pass
    walk(app, visit)


def resize(pid, width, height):
    wins = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(pid)],
                          capture_output=True, text=True).stdout.split()
    for win in wins:
        subprocess.run(["xdotool", "windowsize", win, str(width), str(height)], check=False)


def one_run(run, unnamed):
    data = tempfile.mkdtemp(prefix="party-a11y-")
    backend, url = start_backend(data)
    env = dict(os.environ, PARTY_BASE_URL=url, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               XDG_CONFIG_HOME=os.path.join(data, "config"), QT_QPA_PLATFORM="xcb")
    log = open(os.path.join(data, "client.log"), "w+")
    client = subprocess.Popen([CLIENT], env=env, stdout=log, stderr=subprocess.STDOUT)
    try:
        app = find_app(client.pid, client)
        frames = [app.getChildAtIndex(i) for i in range(app.childCount)]
        if not any(f is not None and f.getRole() in (pyatspi.ROLE_FRAME, pyatspi.ROLE_WINDOW) for f in frames):
            raise RuntimeError("the main window is announced as %s, not as a window"
                               % [f.getRoleName() for f in frames if f is not None])
        width = 1280 if run % 2 == 0 else 700
        resize(client.pid, width, 800)
        time.sleep(0.5)
        mobile = wait_for(app, pyatspi.ROLE_TEXT, "Mobile Number", client)
        mobile.queryEditableText().setTextContents("9876543210")
        password = find(app, pyatspi.ROLE_PASSWORD_TEXT, "Password") or find(app, pyatspi.ROLE_TEXT, "Password")
        password.queryEditableText().setTextContents("demo1234")
        press(wait_for(app, pyatspi.ROLE_PUSH_BUTTON, "Login", client))
        wait_for(app, pyatspi.ROLE_LABEL, "Quick Actions", client)
        tiles = []

        def collect(node):
            if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and showing(node) and node.name:
                states = node.getState()
                if states.contains(pyatspi.STATE_SENSITIVE):
                    tiles.append(node.name)

        walk(app, collect)
        labels = [t for t in tiles if t not in ("Back", "Logout", "Dashboard")]
        for label in dict.fromkeys(labels):
            alive(client)
            tile = find(app, pyatspi.ROLE_PUSH_BUTTON, label)
            if tile is None:
                continue
            press(tile)
            time.sleep(1.0)
            read_tree(app, unnamed)
            if label in ROW_BUTTONS:
                wide_prefix, compact_prefix, answer = ROW_BUTTONS[label]
                prefix = wide_prefix if width == 1280 else compact_prefix
                if prefix is not None:
                    check_row_buttons(app, client, prefix, answer)
            # Switch layouts with the screen up, then read everything again.
            resize(client.pid, 700 if width == 1280 else 1280, 800)
            time.sleep(0.6)
            read_tree(app, unnamed)
            resize(client.pid, width, 800)
            time.sleep(0.6)
            read_tree(app, unnamed)
            alive(client)
            back = find(app, pyatspi.ROLE_PUSH_BUTTON, "Back") or find(app, pyatspi.ROLE_PUSH_BUTTON, "Dashboard")
            if back is not None:
                press(back)
            time.sleep(0.6)
            wait_for(app, pyatspi.ROLE_LABEL, "Quick Actions", client)
        alive(client)
    except (Died, RuntimeError):
        log.seek(0)
        sys.stderr.write(log.read()[-6000:])
        raise
    finally:
        if client.poll() is None:
            client.terminate()
            client.wait(10)
        backend.terminate()
        backend.wait(10)


def main():
    unnamed = set()
    for run in range(RUNS):
        one_run(run, unnamed)
        print("run %d passed" % (run + 1), flush=True)
    if unnamed:
        print("Controls without a name:\n  " + "\n  ".join(sorted(unnamed)))
        sys.exit(1)


if __name__ == "__main__":
    main()
