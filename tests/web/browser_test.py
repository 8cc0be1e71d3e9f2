#!/usr/bin/env python3
"""The browser build played in headless Chromium, as a player on a phone would.

Serves the built page from 127.0.0.1, opens it in Chromium at 1280x720,
names the player, taps its way to the first quest and checks that the game
is on screen and that two fingers spreading on the map zoom it; then reloads
the page and checks that the save came back from the browser's storage (no
name asked for again, the interrupted quest offered to continue), and turns
the window into a phone held upright, whose main page stands in one column.
Given the headless runner (--sim), it also plays the campaign there, puts
that save into the page's storage and starts free play from the scenarios
page.
Sound follows the browser's own rule: the page's audio waits for the first
touch and plays from it on. Prints the download size, the time to the first
frame and the frame times it saw.

    tests/web/browser_test.py BUILD_WEB_BIN [--shots DIR] [--sim GALEWRIGHT_SIM]

Needs Debian's chromium, chromium-driver, python3-selenium and python3-pil.
"""
import argparse
import base64
import functools
import http.server
import io
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

from PIL import Image
from selenium import webdriver
from selenium.webdriver.chrome.service import Service

WIDTH, HEIGHT = 1280, 720
# Where the menu's controls are at 1280x720 (the layout the desktop window has).
NAME_FIELD = (640, 379)
NAME_PLAY = (640, 473)
MAIN_PLAY = (266, 287)
MAIN_CONTINUE = (400, 300)
# Play, one button lower while Continue stands above it.
MAIN_PLAY_UNDER_CONTINUE = (266, 349)
# A spot of the name dialog's title bar with no letters on it.
NAME_TITLE_BAR = (925, 240)
REALISTIC = (360, 270)
REALISTIC_FREE_PLAY = (360, 465)
FIRST_QUEST = (186, 400)
# The realistic campaign's quests, and where the game keeps its save inside the page.
CAMPAIGN = range(1, 26)
DATA_FOLDER = "/home/web_user/.local/share/galewright"
# Two fingers on open sea between the HUD's corners, spread apart to zoom in.
PINCH_FROM = ((590, 420), (690, 420))
PINCH_TO = ((390, 420), (890, 420))
# A phone held upright, in CSS pixels at its pixel density.
PHONE = (390, 844, 3)
# Upright, the main page's Continue button spans the window at this share of
# its height (the column's buttons stand 76 layout units tall, 12 apart, over
# a margin of 84 at the bottom of an 853-unit-wide canvas).
PHONE_CONTINUE_ROW = 0.648


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(folder):
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def browser(profile):
    options = webdriver.ChromeOptions()
    for flag in ("--headless=new", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--enable-unsafe-swiftshader",
                 f"--window-size={WIDTH},{HEIGHT}", f"--user-data-dir={profile}"):
        options.add_argument(flag)
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        # Chromium refuses to start as root with its sandbox on.
        options.add_argument("--no-sandbox")
    chromium = shutil.which("chromium") or shutil.which("chromium-browser")
    if chromium:
        options.binary_location = chromium
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver_path = shutil.which("chromedriver")
    service = Service(driver_path) if driver_path else Service()
    driver = webdriver.Chrome(service=service, options=options)
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": WIDTH, "height": HEIGHT, "deviceScaleFactor": 1, "mobile": False})
    return driver


class Page:
    def __init__(self, driver):
        self.driver = driver
        self.lines = []

    def read_console(self):
        for entry in self.driver.get_log("browser"):
            self.lines.append(entry["message"])
        return self.lines

    def wait_for_line(self, text, seconds):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if any(text in line for line in self.read_console()):
                return True
            if any("Aborted" in line or "RuntimeError" in line for line in self.lines):
                break
            time.sleep(0.2)
        return False

    def tap(self, point):
        x, y = point
        touch = {"x": x, "y": y, "id": 1}
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                                    {"type": "touchStart", "touchPoints": [touch]})
        time.sleep(0.08)
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                                    {"type": "touchEnd", "touchPoints": []})
        time.sleep(0.8)

    def pinch(self, start, end, steps=12):
        """Two fingers down at start, moved together to end, then lifted."""
        def points(pair):
            return [{"x": x, "y": y, "id": i + 1} for i, (x, y) in enumerate(pair)]
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                                    {"type": "touchStart", "touchPoints": points(start)})
        for step in range(1, steps + 1):
            t = step / steps
            pair = [(a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)
                    for a, b in zip(start, end)]
            time.sleep(0.04)
            self.driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                                        {"type": "touchMove", "touchPoints": points(pair)})
        time.sleep(0.1)
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                                    {"type": "touchEnd", "touchPoints": []})

    def audio_state(self):
        """The state of the page's audio context, or None when it has none."""
        return self.driver.execute_script(
            "const sdl = typeof Module !== 'undefined' && Module.SDL2;"
            "return sdl && sdl.audioContext ? sdl.audioContext.state : null;")

    def type_text(self, text):
        for ch in text:
            key = {"key": ch, "text": ch, "unmodifiedText": ch}
            self.driver.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": "keyDown", **key})
            self.driver.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": "keyUp", "key": ch})
        time.sleep(0.3)

    def shot(self, path=None):
        png = self.driver.get_screenshot_as_png()
        if path:
            with open(path, "wb") as f:
                f.write(png)
        return Image.open(io.BytesIO(png)).convert("RGB")

    def frame_times(self, frames=180):
        """The gaps between animation frames and the game's own work in each
        (emscripten's main loop calls preMainLoop and postMainLoop around it)."""
        return self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            const stamps = [], work = [];
            let began = 0;
            Module.preMainLoop = () => { began = performance.now(); };
            Module.postMainLoop = () => { work.push(performance.now() - began); };
            function summary(values) {
                values.sort((a, b) => a - b);
                return {median: values[values.length >> 1],
                        p99: values[Math.min(values.length - 1, Math.floor(values.length * 0.99))]};
            }
            function step(t) {
                stamps.push(t);
                if (stamps.length <= %d) { requestAnimationFrame(step); return; }
                delete Module.preMainLoop;
                delete Module.postMainLoop;
                const gaps = [];
                for (let i = 1; i < stamps.length; i++) gaps.push(stamps[i] - stamps[i - 1]);
                done({gaps: summary(gaps), work: summary(work)});
            }
            requestAnimationFrame(step);""" % frames)


def share(image, test, step=8):
    """The share of sampled pixels for which test(r, g, b) holds."""
    hits = total = 0
    for y in range(0, image.height, step):
        for x in range(0, image.width, step):
            total += 1
            hits += test(*image.getpixel((x, y)))
    return hits / max(total, 1)


def play_campaign(sim, folder):
    """A save with every realistic quest completed, played by the headless
    runner's bot (a few seeds for the quests it misses on the first)."""
    save = os.path.join(folder, "progress.sav")
    for quest in CAMPAIGN:
        for seed in range(1, 6):
            run = subprocess.run(
                [sim, "--quest", str(quest), "--bot", "--campaign-skills", "--seed", str(seed),
                 "--ticks", "18000", "--progress", save, "--data-dir", folder],
                check=True, capture_output=True, text=True)
            if json.loads(run.stdout)["quest"]["result"]["outcome"] == "completed":
                break
        else:
            fail(f"the runner's bot did not complete quest {quest}")
    with open(save, "rb") as f:
        return f.read()


def map_on_screen(picture):
    """The map: sea and land fill most of the screen, where the menu is a dark page."""
    sea = share(picture, lambda r, g, b: b > 90 and b > r + 30)
    land = share(picture, lambda r, g, b: g > 110 and g > b - 10 and r < 200)
    return sea >= 0.35 and land >= 0.03, f"sea {sea:.2f}, land {land:.2f}"


def changed(a, b, step=8, threshold=60):
    """The share of sampled pixels that differ clearly between two pictures."""
    hits = total = 0
    for y in range(0, min(a.height, b.height), step):
        for x in range(0, min(a.width, b.width), step):
            total += 1
            hits += sum(abs(p - q) for p, q in zip(a.getpixel((x, y)), b.getpixel((x, y)))) > threshold
    return hits / max(total, 1)


def near(color, wanted, tolerance=40):
    return all(abs(a - b) <= tolerance for a, b in zip(color, wanted))


def fail(message, page=None):
    print("browser test: FAILED: " + message)
    if page:
        print("console:\n  " + "\n  ".join(page.lines[-30:]))
    sys.exit(1)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--shots", default=None)
    parser.add_argument("--sim", default=None)
    args = parser.parse_args()
    folder = os.path.abspath(args.folder)
    for name in ("index.html", "galewright.js", "galewright.wasm", "galewright.data"):
        if not os.path.isfile(os.path.join(folder, name)):
            fail(f"{name} is missing from {folder}: run make web first")
    size = sum(os.path.getsize(os.path.join(folder, n)) for n in os.listdir(folder))
    shots = args.shots or tempfile.mkdtemp(prefix="galewright-web-")
    os.makedirs(shots, exist_ok=True)

    server = serve(folder)
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    profile = tempfile.mkdtemp(prefix="galewright-chromium-")
    driver = browser(profile)
    try:
        page = Page(driver)
        started = time.monotonic()
        driver.get(url)
        if not page.wait_for_line("renderer:", 90):
            fail("the game did not start", page)
        driver.execute_async_script(
            "const done = arguments[arguments.length - 1]; requestAnimationFrame(() => done());")
        first_frame = time.monotonic() - started
        time.sleep(2.0)
        # Browsers keep a page's sound waiting until the player first
        # touches it; the game's mixer opens all the same.
        if page.audio_state() != "suspended":
            fail(f"the page's audio is {page.audio_state()} before the first touch", page)
        menu = page.shot(os.path.join(shots, "1-name.png"))
        # A new player is asked for a name, on a teal-headed dialog.
        if not near(menu.getpixel(NAME_TITLE_BAR), (0x18, 0x6c, 0x78), 50):
            fail(f"no name dialog on the first visit (pixel {menu.getpixel(NAME_TITLE_BAR)})", page)
        page.tap(NAME_FIELD)
        if page.audio_state() != "running":
            fail(f"the page's audio is {page.audio_state()} after the first touch", page)
        if any("no sound device" in line for line in page.lines):
            fail("the game's mixer did not open", page)
        page.type_text("Tester")
        page.tap(NAME_PLAY)
        page.shot(os.path.join(shots, "2-main.png"))
        page.tap(MAIN_PLAY)
        page.tap(REALISTIC)
        page.shot(os.path.join(shots, "3-quests.png"))
        page.tap(FIRST_QUEST)
        if not page.wait_for_line("time to load data", 60):
            fail("the first quest did not start", page)
        time.sleep(4.0)
        game = page.shot(os.path.join(shots, "4-quest1.png"))
        shown, seen = map_on_screen(game)
        if not shown:
            fail(f"the game's map is not on screen ({seen})", page)
        frames = page.frame_times()
        # Two fingers spreading zoom the map in: much of the picture changes
        # (coasts grow off the screen, the storm grows), where the same wait
        # without them changes little.
        before = page.shot()
        time.sleep(1.0)
        still = page.shot()
        page.pinch(PINCH_FROM, PINCH_TO)
        time.sleep(0.5)
        zoomed = page.shot(os.path.join(shots, "4-pinched.png"))
        drift, zoom = changed(before, still), changed(still, zoomed)
        if zoom < 0.15 or zoom < 3 * drift:
            fail(f"a pinch did not zoom the map ({zoom:.2f} of the picture changed, "
                 f"{drift:.2f} without it)", page)

        # The save and the interrupted game come back after a reload.
        time.sleep(2.5)
        page.lines.clear()
        driver.refresh()
        if not page.wait_for_line("renderer:", 90):
            fail("the game did not start again after a reload", page)
        time.sleep(3.0)
        again = page.shot(os.path.join(shots, "5-reloaded.png"))
        if near(again.getpixel(NAME_TITLE_BAR), (0x18, 0x6c, 0x78), 50):
            fail("the name was asked for again: the save did not survive the reload", page)
        if not near(again.getpixel(MAIN_CONTINUE), (0xE0, 0x84, 0x3C), 60):
            fail("no Continue after the reload: the interrupted quest was not kept "
                 f"(pixel {again.getpixel(MAIN_CONTINUE)})", page)
        # A phone held upright: the main page stands in one column, its
        # buttons across the window.
        width, height, density = PHONE
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": density, "mobile": True})
        time.sleep(2.0)
        phone = page.shot(os.path.join(shots, "6-phone.png"))
        row = int(phone.height * PHONE_CONTINUE_ROW)
        for share_x in (0.1, 0.9):
            pixel = phone.getpixel((int(phone.width * share_x), row))
            if not near(pixel, (0xE0, 0x84, 0x3C), 60):
                fail(f"upright, the Continue button does not span the window (pixel {pixel} "
                     f"at {share_x:.0%} across)", page)
        if args.sim:
            # Free play opens once the campaign is done: the runner's save of
            # it goes into the page's storage, and the page starts again.
            scratch = tempfile.mkdtemp(prefix="galewright-campaign-")
            try:
                save = play_campaign(args.sim, scratch)
            finally:
                shutil.rmtree(scratch, ignore_errors=True)
            driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                "width": WIDTH, "height": HEIGHT, "deviceScaleFactor": 1, "mobile": False})
            error = driver.execute_async_script("""
                const done = arguments[arguments.length - 1];
                const bytes = Uint8Array.from(atob(arguments[0]), c => c.charCodeAt(0));
                FS.writeFile(arguments[1] + "/progress.sav", bytes);
                FS.syncfs(false, e => done(e ? String(e) : null));""",
                base64.b64encode(save).decode(), DATA_FOLDER)
            if error:
                fail(f"the campaign's save did not reach the page's storage: {error}", page)
            page.lines.clear()
            driver.refresh()
            if not page.wait_for_line("renderer:", 90):
                fail("the game did not start again with the campaign done", page)
            time.sleep(3.0)
            page.tap(MAIN_PLAY_UNDER_CONTINUE)
            page.shot(os.path.join(shots, "7-scenarios.png"))
            # Only an open free play starts a game: a locked one takes no tap.
            page.tap(REALISTIC_FREE_PLAY)
            if not page.wait_for_line("time to load data", 60):
                fail("free play did not start after the campaign", page)
            time.sleep(4.0)
            shown, seen = map_on_screen(page.shot(os.path.join(shots, "8-free-play.png")))
            if not shown:
                fail(f"free play's map is not on screen ({seen})", page)
        print("browser test: passed" + (f" (pictures in {shots})" if args.shots else ""))
        if not args.shots:
            shutil.rmtree(shots, ignore_errors=True)
        print(f"download: {size / 1e6:.1f} MB; first frame {first_frame:.1f} s after the "
              f"page was asked for; in the first quest the game's work a frame median "
              f"{frames['work']['median']:.1f} ms, p99 {frames['work']['p99']:.1f} ms, frames "
              f"{frames['gaps']['median']:.1f} ms apart (p99 {frames['gaps']['p99']:.1f} ms)")
    finally:
        driver.quit()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    main()
