"""Drives the running Kolvetra through the desktop's accessibility interface (AT-SPI).

Everything is found by its Turkish name and role, as a screen reader finds it, and every
wait is for a condition with a deadline, never a fixed pause. Imported only once the
environment points at the test's own X server and accessibility bus.
"""

import os
import sqlite3
import subprocess
import time

import pyatspi

MAIN_TITLE = "Kolvetra Harita Bazlı Rapor Sistemi"


class CaseFailure(AssertionError):
    pass


def wait_for(what, condition, timeout=30.0, interval=0.05):
    """Returns condition()'s first true value, or fails after timeout seconds."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            value = condition()
            if value:
                return value
        except Exception as error:  # a node that went away while being read
            last_error = error
        if time.monotonic() > deadline:
            detail = f" (last error: {last_error})" if last_error else ""
            raise CaseFailure(f"waited {timeout:.0f} s for {what}{detail}")
        time.sleep(interval)


def check(condition, message):
    if not condition:
        raise CaseFailure(message)


def role_name(node):
    try:
        return node.getRoleName()
    except Exception:
        return ""


def states(node):
    return node.getState()


def is_showing(node):
    s = states(node)
    return s.contains(pyatspi.STATE_VISIBLE) and s.contains(pyatspi.STATE_SHOWING)


def children(node):
    try:
        return [c for c in node if c is not None]
    except Exception:
        return []


# Roles whose children are data, not commands: a search never walks into them.
_LEAF_ROLES = {"table", "tree table", "list", "document web", "document frame"}


def find_all(root, predicate, max_depth=40, leaves=_LEAF_ROLES):
    found = []
    stack = [(root, 0)]
    while stack:
        node, depth = stack.pop()
        try:
            if predicate(node):
                found.append(node)
        except Exception:
            continue
        if depth < max_depth and (depth == 0 or role_name(node) not in leaves):
            stack.extend((c, depth + 1) for c in reversed(children(node)))
    return found


def find(root, name, roles=None, showing=True, any_name=False):
    """The first node under root with this name (and one of these roles)."""
    def match(node):
        if not any_name and node.name != name:
            return False
        if roles and role_name(node) not in roles:
            return False
        return not showing or is_showing(node)
    nodes = find_all(root, match)
    return nodes[0] if nodes else None


def action_names(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def do_action(node, *names):
    """Runs the node's action among names (case-insensitive), or its first action."""
    action = node.queryAction()
    wanted = [n.lower() for n in names]
    for i in range(action.nActions):
        if not wanted or action.getName(i).lower() in wanted:
            check(action.doAction(i), f"'{node.name}' refused its action {action.getName(i)}")
            return
    offered = [action.getName(i) for i in range(action.nActions)]
    raise CaseFailure(f"'{node.name}' offers none of {names}; it offers {offered}")


# Roles of the commands of the ribbon and of windows (tabs and entries are asked for apart).
BUTTON_ROLES = ("push button", "toggle button", "check box", "push button menu")


class Kolvetra:
    """One run of the staged application in folder, seen through AT-SPI."""

    def __init__(self, folder):
        self.folder = folder
        self.process = None
        self.log = None

    # Starting and ending.

    def start(self):
        self.log = open(os.path.join(self.folder, "kolvetra.log"), "ab")
        self.process = subprocess.Popen([os.path.join(self.folder, "kolvetra")],
                                        cwd=self.folder, stdout=self.log, stderr=self.log)
        self.app = wait_for("Kolvetra on the accessibility bus", self._find_app, timeout=60)
        self.main = wait_for("the main window", lambda: self.window(MAIN_TITLE), timeout=60)
        return self

    def _find_app(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for app in children(desktop):
            try:
                if app.get_process_id() == self.process.pid:
                    return app
            except Exception:
                continue
        check(self.process.poll() is None,
              f"Kolvetra ended with code {self.process.returncode} before it was seen")
        return None

    def close_main_window(self, timeout=60, asking=()):
        """Closes the main window as the window manager's close box does; the program ends.
        The nodes in asking are read over and over (name, states, children, actions) while
        the windows are destroyed, as a screen reader may; that must not break the exit."""
        close_window(MAIN_TITLE)
        deadline = time.monotonic() + timeout
        while asking and self.process.poll() is None and time.monotonic() < deadline:
            for node in asking:
                try:
                    node.name, node.getState(), node.childCount, action_names(node)
                except Exception:  # gone: the answer a client gets then
                    pass
        code = self.wait_exit(timeout)
        check(code == 0, f"Kolvetra ended with code {code} after its main window was closed")

    def wait_exit(self, timeout):
        deadline = time.monotonic() + timeout
        while self.process.poll() is None and time.monotonic() < deadline:
            time.sleep(0.05)
        if self.process.poll() is None:
            raise CaseFailure("Kolvetra did not end after its main window was closed")
        return self.process.returncode

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        if self.log:
            self.log.close()

    # Finding.

    def windows(self):
        return [w for w in children(self.app) if is_showing(w)]

    def window(self, title):
        for w in self.windows():
            if w.name == title:
                return w
        return None

    def wait_window(self, title, timeout=30):
        return wait_for(f"the window '{title}'", lambda: self.window(title), timeout)

    def wait_window_gone(self, title, timeout=30):
        wait_for(f"the window '{title}' to close", lambda: self.window(title) is None, timeout)

    def control(self, name, roles=BUTTON_ROLES, within=None, timeout=15):
        """The shown node named name (of one of roles; None: of any role)."""
        root = within or self.main
        kinds = ", ".join(roles) if roles else "any role"
        return wait_for(f"'{name}' ({kinds})", lambda: find(root, name, roles), timeout)

    def tab(self, name):
        return self.control(name, ("page tab",))

    def show_tab(self, name):
        """Makes the ribbon tab active, as a click on it does."""
        tab = self.tab(name)
        do_action(tab, "press", "click")
        wait_for(f"the tab '{name}' active",
                 lambda: states(tab).contains(pyatspi.STATE_SELECTED), 10)

    def press_key(self, key_name):
        """Presses a key as the keyboard does (it goes to the window with the focus)."""
        keys(key_name)

    def press(self, name, within=None):
        node = self.control(name, within=within)
        check(states(node).contains(pyatspi.STATE_ENABLED), f"'{name}' is disabled")
        do_action(node, "press", "click", "toggle", "showmenu")
        return node

    def wait_map(self, timeout=90):
        """Waits until the map has loaded (its record tabs are shown). Until then the program
        is inside the page's loading wait, where a modal window or a close does not end."""
        wait_for("the map loaded", lambda: find(self.main, "Noktalar", ("page tab",)), timeout)

    def map_page(self, timeout=60):
        """The map's web document (the browser engine's accessibility is on)."""
        return wait_for("the map page", lambda: find(
            self.main, None, ("document web", "document frame"), showing=False,
            any_name=True), timeout)

    def focused_nodes(self, window=None):
        """The window's nodes that say they have the focus, by role and name, also inside
        the map page."""
        leaves = _LEAF_ROLES - {"document web", "document frame"}
        return [(role_name(n), n.name)
                for n in find_all(window or self.main, focused, leaves=leaves)]

    def tab_to(self, window, reached, what, limit=60):
        """Presses Tab in the window until reached() is true, as a keyboard user moves from
        control to control; each press waits for the focus to move."""
        focus_window(window.name)
        for _ in range(limit):
            if reached():
                return
            before = self.focused_nodes(window)
            keys("Tab")
            try:
                wait_for("the focus to move on Tab", lambda: self.focused_nodes(window) != before,
                         3)
            except CaseFailure:
                pass  # it moved between controls that the tree does not show apart
        if reached():
            return
        raise CaseFailure(f"{limit} presses of Tab did not reach {what}")

    def press_on_map(self, name, timeout=30):
        """Presses the map's element named name (a marker or a region) as a screen reader
        user does: the focus goes into the map with Tab, onto the element through the
        accessibility interface (the browser engine offers no other action), and Return
        presses it."""
        page = self.map_page()
        node = wait_for(f"'{name}' in the map page", lambda: find(
            page, name, ("push button",), showing=False), timeout)
        self.tab_to(self.main, lambda: find_all(page, lambda n: n is not page and focused(n)),
                    "the map page")
        do_action(node, "setfocus")
        wait_for(f"'{name}' focused in the map page", lambda: focused(node), 10)
        keys("Return")
        return node

    def pick_by_keyboard(self, gallery, index):
        """Picks the gallery's picture at index with the keyboard: Tab to the gallery, Space
        opens it, Right moves along the pictures and Space takes one."""
        node = self.control(gallery)
        self.tab_to(self.main, lambda: focused(node), f"the gallery '{gallery}'")
        keys("space")
        wait_for(f"the gallery '{gallery}' open (the focus in its pictures)",
                 lambda: not focused(node), 10)
        keys(*(["Right"] * index), "space")

    def is_checked(self, node):
        s = states(node)
        return s.contains(pyatspi.STATE_CHECKED) or s.contains(pyatspi.STATE_PRESSED)


# X windows, read with python3-xlib: the titles the window manager is given.

def top_level_windows(d, root):
    return root.query_tree().children


def window_title(d, window, net_name):
    try:
        prop = window.get_full_property(net_name, 0)
    except Exception:
        return None
    if prop is None:
        return None
    value = prop.value
    return value.decode("utf-8", "replace") if isinstance(value, bytes) else str(value)


def close_window(title):
    """Asks the X windows with this title to close, as a window manager's close box does."""
    from Xlib import X, display, protocol  # python3-xlib

    d = display.Display()
    try:
        net_name = d.intern_atom("_NET_WM_NAME")
        protocols = d.intern_atom("WM_PROTOCOLS")
        delete = d.intern_atom("WM_DELETE_WINDOW")
        asked = 0
        for w in top_level_windows(d, d.screen().root):
            if window_title(d, w, net_name) == title:
                attributes = w.get_attributes()
                if attributes.map_state != X.IsViewable:
                    continue
                event = protocol.event.ClientMessage(
                    window=w, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0]))
                w.send_event(event, event_mask=X.NoEventMask)
                asked += 1
        d.sync()
        if not asked:
            raise CaseFailure(f"no X window on screen is titled '{title}'")
    finally:
        d.close()


def focus_window(title):
    """Gives the X window with this title the keyboard focus (no window manager does)."""
    from Xlib import X, display

    d = display.Display()
    try:
        net_name = d.intern_atom("_NET_WM_NAME")
        for w in top_level_windows(d, d.screen().root):
            if window_title(d, w, net_name) == title \
                    and w.get_attributes().map_state == X.IsViewable:
                w.set_input_focus(X.RevertToParent, X.CurrentTime)
                d.sync()
                return
        raise CaseFailure(f"no X window on screen is titled '{title}'")
    finally:
        d.close()


def x_window_titles():
    from Xlib import display

    d = display.Display()
    try:
        net_name = d.intern_atom("_NET_WM_NAME")
        titles = []
        for w in top_level_windows(d, d.screen().root):
            t = window_title(d, w, net_name)
            if t:
                titles.append(t)
        return titles
    finally:
        d.close()


# The keyboard, through the X server's test extension: keys go to the window with the focus,
# as a user's would.

_MODIFIERS = {"ctrl": "Control_L", "shift": "Shift_L", "alt": "Alt_L"}


def keys(*combos):
    """Presses each combination in turn, such as "Tab", "ctrl+a" or "shift+Tab" (X key names)."""
    from Xlib import X, XK, display
    from Xlib.ext import xtest

    d = display.Display()
    try:
        for combo in combos:
            codes = []
            for name in combo.split("+"):
                name = _MODIFIERS.get(name, name)
                code = d.keysym_to_keycode(XK.string_to_keysym(name))
                check(code, f"no key of the X server gives '{name}'")
                codes.append(code)
            for code in codes:
                xtest.fake_input(d, X.KeyPress, code)
            for code in reversed(codes):
                xtest.fake_input(d, X.KeyRelease, code)
            d.sync()
    finally:
        d.close()


def type_text(text):
    """Types letters, digits and blanks as the keyboard does."""
    combos = []
    for ch in text:
        if ch == " ":
            combos.append("space")
        elif ch.isascii() and ch.isalnum():
            combos.append("shift+" + ch.lower() if ch.isupper() else ch)
        else:
            raise CaseFailure(f"type_text cannot type {ch!r}")
    keys(*combos)


def focused(node):
    return states(node).contains(pyatspi.STATE_FOCUSED)


def table_texts(table):
    """The texts of a table's cells, row by row, as a screen reader reads them."""
    t = table.queryTable()
    return [[(t.getAccessibleAt(r, c).name or "") for c in range(t.nColumns)]
            for r in range(t.nRows)]


def rows(database, sql, *args):
    with sqlite3.connect(database) as db:
        return db.execute(sql, args).fetchall()


def is_enabled(node):
    return states(node).contains(pyatspi.STATE_ENABLED)


def table_rows(database, table):
    with sqlite3.connect(database) as db:
        return db.execute(f'SELECT COUNT(*) FROM "{table}"').fetchone()[0]
