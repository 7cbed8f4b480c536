#!/usr/bin/env python3
"""End-to-end tests of Kolvetra through the desktop's accessibility interface.

    run_e2e.py STAGE_DIR SCHEMA_SQL

Starts its own X server (Xvfb), D-Bus session bus and accessibility bus, copies the staged
application into a fresh folder with a fresh database made from the schema, then runs the
cases below in a child process whose environment points at those buses. The test is
skipped (exit code 77) only when the accessibility bus cannot be started.

Each feature adds its cases to CASES.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import traceback

SKIP = 77


def log(message):
    print(message, flush=True)


# ---------------------------------------------------------------------------------------
# The environment: X server, session bus, accessibility bus.

class Environment:
    def __init__(self, work):
        self.work = work
        self.processes = []
        self.env = dict(os.environ)

    def spawn(self, args, **kw):
        p = subprocess.Popen(args, env=self.env, **kw)
        self.processes.append(p)
        return p

    def start_x(self):
        # Local connections only, and no access control on them: a cookie file of the
        # machine (XAUTHORITY, ~/.Xauthority) must not decide whether the program may
        # connect to this private server.
        read, write = os.pipe()
        self.x_log = os.path.join(self.work, "xvfb.log")
        with open(self.x_log, "w") as x_log:
            self.x_server = self.spawn(["Xvfb", "-displayfd", str(write), "-screen", "0",
                                        "1280x900x24", "-nolisten", "tcp", "-ac"],
                                       pass_fds=(write,), stdout=x_log, stderr=x_log)
        os.close(write)
        with os.fdopen(read) as f:
            number = f.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start:\n" + self.x_report())
        self.env["DISPLAY"] = ":" + number
        for name in ("WAYLAND_DISPLAY", "XAUTHORITY"):
            self.env.pop(name, None)
        # Proves the server answers before the program is started.
        deadline = time.monotonic() + 20
        while True:
            r = subprocess.run(["xdpyinfo"], env=self.env, capture_output=True, text=True) \
                if shutil.which("xdpyinfo") else None
            if r is None or r.returncode == 0:
                break
            if time.monotonic() > deadline or self.x_server.poll() is not None:
                raise RuntimeError(f"Xvfb on :{number} does not answer: {r.stderr.strip()}\n"
                                   + self.x_report())
            time.sleep(0.1)

    def x_report(self):
        """What the X server printed, and whether it still runs."""
        state = "running" if self.x_server.poll() is None else \
            f"ended with code {self.x_server.returncode}"
        try:
            with open(self.x_log) as f:
                printed = f.read().strip()
        except OSError:
            printed = ""
        return f"Xvfb {state}; it printed:\n{printed}"

    def start_session_bus(self):
        p = self.spawn(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                       stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        address = p.stdout.readline().strip()
        if not address:
            raise RuntimeError("the D-Bus session bus did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address

    def start_accessibility_bus(self):
        """Returns None when the bus is up, or why it is not."""
        launcher = shutil.which("at-spi-bus-launcher") or "/usr/libexec/at-spi-bus-launcher"
        if not os.path.exists(launcher):
            return "at-spi-bus-launcher is not installed (package at-spi2-core)"
        self.spawn([launcher, "--launch-immediately"], stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
        ask = ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
               "org.a11y.Bus.GetAddress"]
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            r = subprocess.run(ask, env=self.env, capture_output=True, text=True)
            if r.returncode == 0 and "unix:" in r.stdout:
                break
            time.sleep(0.05)
        else:
            return "the accessibility bus did not answer within 20 s"
        # Tells toolkits that an assistive technology is listening.
        subprocess.run(["dbus-send", "--session", "--dest=org.a11y.Bus", "/org/a11y/bus",
                        "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status",
                        "string:IsEnabled", "variant:boolean:true"], env=self.env,
                       capture_output=True)
        return None

    def stop(self):
        for p in reversed(self.processes):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()


def free_port():
    import socket

    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def stage_copy(stage, schema, folder):
    """The staged program in a folder of its own, with a fresh database and settings."""
    for name in ("kolvetra", "libkolvetra_map_webengine.so"):
        source = os.path.join(stage, name)
        if os.path.exists(source):
            shutil.copy2(source, folder)
    if os.path.isdir(os.path.join(stage, "Ortak")):
        shutil.copytree(os.path.join(stage, "Ortak"), os.path.join(folder, "Ortak"))
    # The program's data files beside it (places, output templates), without the database.
    data = os.path.join(stage, "Kolvetra")
    shutil.copytree(data, os.path.join(folder, "Kolvetra"),
                    ignore=lambda d, names: [n for n in names
                                             if n.startswith("kolvetra.db3") or n == "Temp"])
    os.makedirs(os.path.join(folder, "Kolvetra", "Temp"))
    database = os.path.join(folder, "Kolvetra", "kolvetra.db3")
    subprocess.run(["sqlite3", "-bail", database, f".read {schema}"], check=True)
    return database


def outer(stage, schema):
    if not os.path.exists(os.path.join(stage, "kolvetra")):
        log(f"e2e: {stage}/kolvetra is not built")
        return 1
    work = tempfile.mkdtemp(prefix="kolvetra-e2e-")
    env = Environment(work)
    try:
        env.start_x()
        env.start_session_bus()
        why = env.start_accessibility_bus()
        if why:
            log(f"e2e: SKIPPED: {why}; the end-to-end cases need the accessibility bus")
            return SKIP
        program = os.path.join(work, "program")
        os.makedirs(program)
        database = stage_copy(stage, schema, program)
        config = os.path.join(work, "config")
        os.makedirs(os.path.join(config, "Dunel Software"))
        # The map's own service on a port of this run, so that runs side by side do not meet.
        with open(os.path.join(config, "Dunel Software", "Kolvetra.conf"), "w") as f:
            f.write(f"[Harita]\nServisPortu={free_port()}\n")
        child = dict(env.env)
        child.update({
            "KOLVETRA_E2E_PROGRAM": program,
            "KOLVETRA_E2E_DATABASE": database,
            "XDG_CONFIG_HOME": config,
            "HOME": work,
            "QT_QPA_PLATFORM": "xcb",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_ACCESSIBILITY": "1",
            "LANG": "C.UTF-8",
            "NO_AT_BRIDGE": "0",
        })
        if os.geteuid() == 0:
            child["QTWEBENGINE_DISABLE_SANDBOX"] = "1"
        code = subprocess.run([sys.executable, __file__, "--inner"], env=child).returncode
        if code != 0:
            log("e2e: " + env.x_report())
        return code
    finally:
        env.stop()
        if os.environ.get("KOLVETRA_E2E_KEEP"):
            log(f"e2e: kept {work}")
        else:
            shutil.rmtree(work, ignore_errors=True)


# ---------------------------------------------------------------------------------------
# The cases, run in the child process.

def case_main_window(h, app):
    """The main window and its ribbon read as the user sees them."""
    check = h.check
    titles = h.x_window_titles()
    check(h.MAIN_TITLE in titles, f"no X window is titled '{h.MAIN_TITLE}': {titles}")
    check(not [t for t in titles if t.endswith(" — Kolvetra")],
          f"window titles carry the program's name: {titles}")
    ribbon = app.control("Şerit", roles=None)
    # Before the map is ready only "Harita" may be among the tabs; the others come with it.
    tabs = h.find_all(ribbon, lambda n: h.role_name(n) == "page tab")
    names = [t.name for t in tabs]
    check("Harita" in names, f"the ribbon's tabs are {names}")
    for t in tabs:
        check(h.is_showing(t), f"the tab '{t.name}' is listed but not shown")
    # Commands by their one-line names, with the groups they sit in.
    for name in ("Tam Ekran", "Noktalar", "Bölgeler", "Tarifler", "Raporlar", "Yakınlık",
                 "Arama Çubuğu"):
        node = app.control(name)
        check("\n" not in node.name, f"'{name}' has a broken name")
    group = app.control("Modüller", roles=None)
    check(h.find(group, "Noktalar", h.BUTTON_ROLES) is not None,
          "'Noktalar' is not in the group 'Modüller'")
    # The map-type tabs under the map.
    for name in ("Çizgisel", "Uydu", "Karma", "Arsa"):
        app.control(name, roles=("page tab",))


def case_about_window(h, app):
    """'Program Hakkında' opens the About window, and it closes again."""
    app.press("Program Hakkında")
    app.wait_window("Progrma Hakkında")
    # The window is modal; the press came back all the same, and the main window answers.
    app.control("Program Hakkında")
    h.close_window("Progrma Hakkında")
    app.wait_window_gone("Progrma Hakkında")


LIST_WINDOWS = (("Noktalar", "Noktalar", "noktalar"), ("Bölgeler", "Bölgeler", "bolgeler"),
                ("Tarifler", "Yol Planları", "yolplanlari"), ("Raporlar", "Dış Bağlantılar", None))


def case_list_window_toggles(h, app):
    """Each module toggle opens and closes its list window, and shows its state."""
    app.show_tab("Harita")
    for toggle, title, table in LIST_WINDOWS:
        node = app.press(toggle)
        window = app.wait_window(title)
        h.wait_for(f"'{toggle}' down", lambda: app.is_checked(node), 10)
        if table:
            rows = h.table_rows(os.environ["KOLVETRA_E2E_DATABASE"], table)
            h.check(rows == 0, f"the fresh database holds {rows} rows in {table}")
        app.press(toggle)
        app.wait_window_gone(title)
        h.wait_for(f"'{toggle}' up", lambda: not app.is_checked(node), 10)


def case_list_window_reopens(h, app):
    """A list window open when the main window is closed is open again at the next start."""
    app.show_tab("Harita")
    node = app.press("Noktalar")
    app.wait_window("Noktalar")
    app.close_main_window()
    again = h.Kolvetra(os.environ["KOLVETRA_E2E_PROGRAM"]).start()
    try:
        again.wait_window("Noktalar")
        again.wait_map()
        node = again.control("Noktalar")
        h.wait_for("'Noktalar' down after the restart", lambda: again.is_checked(node), 10)
        again.press("Noktalar")
        again.wait_window_gone("Noktalar")
    finally:
        again.wait_map()
        # A screen reader that keeps asking while the windows go does not break the exit.
        asking = [again.main] + [n for n in (
            h.find(again.main, "Noktalar", h.BUTTON_ROLES), h.find(again.main, "Harita",
                                                                ("page tab",))) if n]
        again.close_main_window(asking=asking)


def case_points(h, app):
    """A point added from a gallery picture is stored, reached on the map by its title and
    selected by pressing it there: the point commands become usable."""
    database = os.environ["KOLVETRA_E2E_DATABASE"]
    app.show_tab("Noktalar")
    delete = app.control("Nokta Sil")
    h.check(not h.is_enabled(delete), "'Nokta Sil' is enabled before a point is chosen")
    gallery = app.control("Yuvarlak Ekleme")
    picture = h.wait_for("the picture 'Kırmızı Yuvarlak'",
                         lambda: h.find(gallery, "Kırmızı Yuvarlak", ("list item",), showing=False))
    h.do_action(picture, "press", "click")
    points = h.wait_for("the new point in the database", lambda: h.rows(
        database, "SELECT caption, hint, show, iconcustomimage FROM noktalar"), 30)
    h.check(len(points) == 1, f"the database holds {points}")
    caption, hint, shown, image = points[0]
    h.check((caption, hint, shown) == ("Yeni Nokta", "Yeni Nokta", 1), f"the point is {points[0]}")
    h.check(image and image.endswith("/haziriconlar/01.png"), f"the point's picture is {image!r}")

    # Pressed on the map, the marker is selected as a click selects it.
    app.press_on_map("Yeni Nokta")
    h.wait_for("'Nokta Sil' enabled by the marker's press", lambda: h.is_enabled(delete), 15)
    h.wait_for("the tab 'Noktalar' active", lambda: h.states(app.tab("Noktalar")).contains(
        h.pyatspi.STATE_SELECTED), 10)
    for name in ("Nokta Düzenle", "Nokta Bilgileri", "Raporu Aç"):
        h.check(h.is_enabled(app.control(name)), f"'{name}' is disabled with a point selected")


# The corners of a triangle, as offsets from its first corner (latitude, longitude).
TRIANGLE = ((0, 0), (-0.01, -0.01), (-0.01, 0.01))


def case_regions(h, app):
    """A region added with 'Üçgen' is stored with its corners, listed in 'Bölgeler', reached
    on the map by its name and selected there, renamed in 'Bölge Düzenleme' with the
    keyboard, hidden and shown again from its list with Return, and deleted."""
    database = os.environ["KOLVETRA_E2E_DATABASE"]
    app.show_tab("Bölgeler")
    delete = app.control("Bölge Sil")
    h.check(not h.is_enabled(delete), "'Bölge Sil' is enabled before a region is chosen")
    app.press("Üçgen")
    regions = h.wait_for("the new region in the database", lambda: h.rows(
        database, "SELECT id, tanimi, gorunurluk FROM bolgeler"), 30)
    h.check(len(regions) == 1 and regions[0][1:] == ("Yeni Bölge", 1), f"the regions: {regions}")
    region = regions[0][0]
    corners = h.wait_for("the region's three corners", lambda: (lambda c: len(c) == 3 and c)(
        h.rows(database, "SELECT enlem, boylam FROM bolgenoktalar WHERE bolgeid = ? ORDER BY id",
               region)), 15)
    first = corners[0]
    offsets = [(round(a - first[0], 9), round(b - first[1], 9)) for a, b in corners]
    h.check(offsets == [(float(x), float(y)) for x, y in TRIANGLE],
            f"the corners are {corners}")

    # A command pressed while disabled changes nothing.
    h.do_action(delete, "press")
    app.control("Üçgen")  # the program still answers
    h.check(len(h.rows(database, "SELECT id FROM bolgeler")) == 1,
            "the disabled 'Bölge Sil' deleted a region")

    # Listed in its window, with the picture's text for its visibility.
    app.show_tab("Harita")
    app.press("Bölgeler")
    window = app.wait_window("Bölgeler")
    table = app.control("Bölgeler", roles=("table",), within=window)
    h.wait_for("the region in the list", lambda: h.table_texts(table) == [["Görünür", "Yeni Bölge"]])

    # Chosen on the map: the region commands become usable.
    app.press_on_map("Yeni Bölge")
    h.wait_for("'Bölge Sil' enabled by the region's press", lambda: h.is_enabled(delete), 15)
    h.wait_for("the tab 'Bölgeler' active", lambda: h.states(app.tab("Bölgeler")).contains(
        h.pyatspi.STATE_SELECTED), 10)

    # Restyled with the keyboard from the gallery: the third style.
    app.pick_by_keyboard("Bölge Biçimleri", 2)
    blue = 134 + 256 * 178 + 65536 * 208
    h.wait_for("the third style stored", lambda: h.rows(
        database, "SELECT renk, saydamlik, cizgirengi, cizgisaydamlik, cizgikalinligi "
        "FROM bolgeler WHERE id = ?", region) == [(blue, 0.5, blue, 0.8, 3.0)], 10)

    # Renamed with the keyboard: the focus starts in "Başlık", Return is "Tamam".
    app.press("Bölge Düzenle")
    record = app.wait_window("Bölge Düzenleme")
    title = h.wait_for("'Başlık' focused", lambda: h.find(record, "Başlık", ("text",)))
    h.wait_for("'Başlık' focused", lambda: h.focused(title), 10)
    h.keys("ctrl+a")
    h.type_text("Meram Merkez")
    h.wait_for("the name typed", lambda: title.queryText().getText(0, -1) == "Meram Merkez", 10)
    h.keys("Return")
    app.wait_window_gone("Bölge Düzenleme")
    h.wait_for("the new name stored", lambda: h.rows(
        database, "SELECT tanimi FROM bolgeler WHERE id = ?", region) == [("Meram Merkez",)], 10)
    page = app.map_page()
    h.wait_for("the region under its new name on the map", lambda: h.find(
        page, "Meram Merkez", ("push button",), showing=False), 15)
    h.wait_for("the new name in the list", lambda: h.table_texts(table) == [["Görünür", "Meram Merkez"]])

    # Hidden and shown again from its list with Return (the grid's double-click).
    app.tab_to(window, lambda: h.focused(table), "the list of regions")
    for shown, text in ((0, "Görünmez"), (1, "Görünür")):
        h.keys("Return")
        h.wait_for(f"gorunurluk {shown} stored", lambda: h.rows(
            database, "SELECT gorunurluk FROM bolgeler WHERE id = ?", region) == [(shown,)], 10)
        h.wait_for(f"the list showing '{text}'", lambda: h.table_texts(table)[0][0] == text, 10)
        on_map = lambda: h.find(page, "Meram Merkez", ("push button",), showing=False)
        h.wait_for(f"the region {'on' if shown else 'off'} the map",
                   lambda: bool(on_map()) == bool(shown), 15)
    h.close_window("Bölgeler")
    app.wait_window_gone("Bölgeler")

    app.press("Bölge Sil")
    h.wait_for("the region gone from the database",
               lambda: not h.rows(database, "SELECT id FROM bolgeler"), 15)
    h.wait_for("'Bölge Sil' disabled again", lambda: not h.is_enabled(delete), 10)
    h.wait_for("the region gone from the map", lambda: h.find(
        page, "Meram Merkez", ("push button",), showing=False) is None, 15)


def case_route_plans(h, app):
    """'Araçla Ekle' adds a plan by vehicle, listed in 'Yol Planları'; in 'Yol Tarifleri Kayıt'
    it is renamed and gets a stop on the stored point with the keyboard alone; 'Tarif Sil'
    deletes it."""
    database = os.environ["KOLVETRA_E2E_DATABASE"]
    point = h.rows(database, "SELECT id FROM noktalar WHERE caption = 'Yeni Nokta'")
    h.check(point, "no stored point to stop at (the points case adds it)")
    app.show_tab("Yol Tarifleri")
    # The tab opens the list of plans.
    window = app.wait_window("Yol Planları")
    table = app.control("Yol Planları", roles=("table",), within=window)
    app.press("Araçla Ekle")
    plans = h.wait_for("the new plan in the database", lambda: h.rows(
        database, "SELECT id, tanimi, tipi, gorunurluk, cizgirengi FROM yolplanlari"), 30)
    h.check(len(plans) == 1 and plans[0][1:] == ("Yeni Yol Planı", 1, 1, 16711680),
            f"the plans: {plans}")
    plan = plans[0][0]
    h.wait_for("the plan in the list", lambda: h.table_texts(table) == [
        ["Görünür", "Yok", "Araçla", "Yeni Yol Planı"]])

    app.press("Tarif Düzenle")
    record = app.wait_window("Yol Tarifleri Kayıt")
    title = app.control("Başlık", roles=("text",), within=record)
    h.wait_for("'Başlık' focused", lambda: h.focused(title), 10)
    h.keys("ctrl+a")
    h.type_text("Sabah Turu")
    h.wait_for("the name typed", lambda: title.queryText().getText(0, -1) == "Sabah Turu", 10)

    # A stop: Insert in the stop grid, F2 and the order, Tab to the point's list and its
    # first letter, Return; then "Kaydet" of the navigator posts it.
    stops = app.control("Güzergah", roles=("table",), within=record)
    app.tab_to(record, lambda: h.focused(stops), "the stop grid")
    save = app.control("Kaydet", within=record)
    h.keys("Insert")
    h.wait_for("a new stop being entered", lambda: h.is_enabled(save), 10)
    h.keys("F2")
    h.wait_for("the order's editor open", lambda: not h.focused(stops), 10)
    h.type_text("1")
    h.keys("Tab")
    h.wait_for("the order in the grid", lambda: h.table_texts(stops) == [["1", ""]], 10)
    h.keys("Y", "Return")
    h.wait_for("the point in the grid", lambda: h.table_texts(stops) == [["1", "Yeni Nokta"]], 10)
    app.tab_to(record, lambda: h.focused(save), "'Kaydet'")
    h.keys("space")
    h.wait_for("the stop stored", lambda: h.rows(
        database, "SELECT noktaid, sira FROM yolplaninokta WHERE planid = ?", plan)
        == [(point[0][0], 1)], 10)
    ok = app.control("Tamam", within=record)
    app.tab_to(record, lambda: h.focused(ok), "'Tamam'")
    h.keys("space")
    app.wait_window_gone("Yol Tarifleri Kayıt")
    h.wait_for("the new name stored", lambda: h.rows(
        database, "SELECT tanimi FROM yolplanlari WHERE id = ?", plan) == [("Sabah Turu",)], 10)
    h.wait_for("the new name in the list", lambda: h.table_texts(table)[0][3] == "Sabah Turu")

    # Restyled with the keyboard from the gallery: the eighth style keeps the width.
    app.pick_by_keyboard("Tarif Biçimlendir", 7)
    h.wait_for("the eighth style stored", lambda: h.rows(
        database, "SELECT cizgirengi, cizgisaydamlik, cizgikalinligi FROM yolplanlari "
        "WHERE id = ?", plan) == [(114 + 256 * 7 + 65536 * 142, 0.5, 5.0)], 10)
    # Hidden from its list with Return (the grid's double-click).
    app.tab_to(window, lambda: h.focused(table), "the list of plans")
    h.keys("Return")
    h.wait_for("the plan hidden", lambda: h.rows(
        database, "SELECT gorunurluk FROM yolplanlari WHERE id = ?", plan) == [(0,)], 10)
    h.wait_for("the list showing 'Görünmez'", lambda: h.table_texts(table)[0][0] == "Görünmez")

    delete = app.control("Tarif Sil")
    app.press("Tarif Sil")
    h.wait_for("the plan gone from the database",
               lambda: not h.rows(database, "SELECT id FROM yolplanlari"), 15)
    h.wait_for("the list empty", lambda: h.table_texts(table) == [], 10)
    h.wait_for("'Tarif Sil' disabled with no plan left", lambda: not h.is_enabled(delete), 10)
    h.check(app.window("Kolvetra") is None, "an error message is open after the plan's case")
    # Closing the list goes back to the tab "Harita".
    h.close_window("Yol Planları")
    app.wait_window_gone("Yol Planları")
    h.wait_for("the tab 'Harita' active", lambda: h.states(app.tab("Harita")).contains(
        h.pyatspi.STATE_SELECTED), 10)


# Cases in order; the last one ends the program it was given.
CASES = [case_main_window, case_about_window, case_list_window_toggles, case_points,
         case_regions, case_route_plans, case_list_window_reopens]


def inner():
    import harness as h

    program = os.environ["KOLVETRA_E2E_PROGRAM"]
    failed = 0
    app = h.Kolvetra(program)
    started = time.monotonic()
    try:
        app.start()
        log(f"e2e: Kolvetra is on the accessibility bus after {time.monotonic() - started:.1f} s")
        app.wait_map()
        log(f"e2e: the map has loaded after {time.monotonic() - started:.1f} s")
        for case in CASES:
            t = time.monotonic()
            try:
                case(h, app)
                log(f"e2e: PASS {case.__name__} ({time.monotonic() - t:.1f} s)")
            except Exception:
                failed += 1
                log(f"e2e: FAIL {case.__name__}\n{traceback.format_exc()}")
                if app.process.poll() is not None:
                    log("e2e: Kolvetra is no longer running; the remaining cases are not run")
                    break
    except Exception:
        failed += 1
        log(f"e2e: FAIL start\n{traceback.format_exc()}")
    finally:
        app.stop()
        if failed:
            with open(os.path.join(program, "kolvetra.log"), "rb") as f:
                log("e2e: Kolvetra's output:\n" + f.read().decode("utf-8", "replace")[-4000:])
    return 1 if failed else 0


if __name__ == "__main__":
    if len(sys.argv) > 1 and sys.argv[1] == "--inner":
        sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
        sys.exit(inner())
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(outer(os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])))
