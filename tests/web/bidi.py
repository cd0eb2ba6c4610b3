"""A headless Firefox driven over WebDriver BiDi, with Python's standard library only:
its remote agent serves the protocol as JSON messages over a websocket, whose
framing (RFC 6455: a client's frames masked, the server's not) is written here.

It offers the operations the page's tests use, as devtools.DevTools does for
Chromium: open a tab, evaluate, keys, the wheel and a drag, downloads, and what
each tab logged and requested."""

import base64
import json
import os
import re
import select
import shutil
import socket
import struct
import subprocess
import time

FIREFOX = shutil.which("firefox-esr") or shutil.which("firefox")

# WebDriver's code points for the keys that are no character.
KEYS = {"ArrowLeft": "\ue012", "ArrowUp": "\ue013", "ArrowRight": "\ue014", "ArrowDown": "\ue015",
        "Home": "\ue011", "End": "\ue010", "Escape": "\ue00c", "Enter": "\ue007", "Control": "\ue009",
        "Backspace": "\ue003", "Tab": "\ue004"}

# A profile as quiet as a test needs: no first-run pages, no updates, no reports;
# the remote agent sets the rest of what automation wants itself.
PREFERENCES = {
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "browser.aboutwelcome.enabled": False,
    "datareporting.policy.dataSubmissionEnabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "app.update.disabledForTesting": True,
    "extensions.update.enabled": False,
    "browser.safebrowsing.malware.enabled": False,
    "browser.safebrowsing.phishing.enabled": False,
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "browser.download.folderList": 2,
    "browser.download.useDownloadDir": True,
    "browser.download.always_ask_before_handling_new_types": False,
    "browser.download.manager.showWhenStarting": False,
    "browser.download.start_downloads_in_tmp_dir": False,
    "browser.download.alwaysOpenPanel": False,
}


def masked(payload, mask):
    """A client's frame's payload: each byte XOR the mask's byte at its place, four by four."""
    length = len(payload)
    key = (mask * (length // 4 + 1))[:length]
    return (int.from_bytes(payload, "big") ^ int.from_bytes(key, "big")).to_bytes(length, "big")


class WebSocket:
    """A websocket client of one connection: text frames out, whole messages in."""

    def __init__(self, url, timeout=30):
        found = re.fullmatch(r"ws://([^:/]+):(\d+)(/.*)", url)
        host, port, path = found.group(1), int(found.group(2)), found.group(3)
        self.socket = socket.create_connection((host, port), timeout=timeout)
        key = base64.b64encode(os.urandom(16)).decode()
        self.socket.sendall((f"GET {path} HTTP/1.1\r\nHost: {host}:{port}\r\nUpgrade: websocket\r\n"
                             f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\n"
                             "Sec-WebSocket-Version: 13\r\n\r\n").encode())
        self.buffer = b""
        while b"\r\n\r\n" not in self.buffer:
            chunk = self.socket.recv(4096)
            if not chunk:
                raise ConnectionError("the websocket closed during its handshake")
            self.buffer += chunk
        head, self.buffer = self.buffer.split(b"\r\n\r\n", 1)
        if b" 101 " not in head.split(b"\r\n")[0]:
            raise ConnectionError(f"no websocket at {url}: {head[:200]!r}")
        self.socket.setblocking(False)
        self.parts = []

    def send(self, text):
        data = text.encode()
        length = len(data)
        if length < 126:
            head = struct.pack("!BB", 0x81, 0x80 | length)
        elif length < 1 << 16:
            head = struct.pack("!BBH", 0x81, 0x80 | 126, length)
        else:
            head = struct.pack("!BBQ", 0x81, 0x80 | 127, length)
        mask = os.urandom(4)
        self._write(head + mask + masked(data, mask))

    def _write(self, data):
        while data:
            select.select([], [self.socket], [], 30)
            try:
                data = data[self.socket.send(data):]
            except BlockingIOError:
                pass

    def _frame(self):
        """One whole frame from the buffer, or None: (opcode, final, payload)."""
        if len(self.buffer) < 2:
            return None
        first, second = self.buffer[0], self.buffer[1]
        length, at = second & 0x7F, 2
        if length == 126:
            if len(self.buffer) < 4:
                return None
            length, at = struct.unpack("!H", self.buffer[2:4])[0], 4
        elif length == 127:
            if len(self.buffer) < 10:
                return None
            length, at = struct.unpack("!Q", self.buffer[2:10])[0], 10
        if second & 0x80:
            at += 4  # a server never masks; skipped were one to
        if len(self.buffer) < at + length:
            return None
        payload, self.buffer = self.buffer[at:at + length], self.buffer[at + length:]
        return first & 0x0F, bool(first & 0x80), payload

    def receive(self, deadline):
        """The next whole text message, or None once the deadline has passed."""
        while True:
            frame = self._frame()
            if frame is None:
                left = deadline - time.monotonic()
                if left <= 0:
                    return None
                ready, _, _ = select.select([self.socket], [], [], left)
                if ready:
                    chunk = self.socket.recv(1 << 20)
                    if not chunk:
                        raise ConnectionError("the browser closed its websocket")
                    self.buffer += chunk
                continue
            opcode, final, payload = frame
            if opcode == 0x9:  # ping: answered with its payload
                mask = os.urandom(4)
                self._write(struct.pack("!BB", 0x8A, 0x80 | len(payload)) + mask + masked(payload, mask))
            elif opcode == 0x8:
                raise ConnectionError("the browser closed its websocket")
            elif opcode in (0x0, 0x1, 0x2):
                self.parts.append(payload)
                if final:
                    message, self.parts = b"".join(self.parts), []
                    return message.decode()

    def close(self):
        try:
            self.socket.close()
        except OSError:
            pass


def value_of(remote):
    """A BiDi serialized value as Python's JSON-like value (DOM nodes and the like as {})."""
    kind = remote.get("type")
    if kind in ("undefined", "null"):
        return None
    if kind == "number":
        value = remote["value"]
        return {"NaN": float("nan"), "-0": -0.0, "Infinity": float("inf"),
                "-Infinity": float("-inf")}.get(value, value) if isinstance(value, str) else value
    if kind in ("string", "boolean"):
        return remote["value"]
    if kind == "bigint":
        return int(remote["value"])
    if kind in ("array", "set"):
        return [value_of(item) for item in remote.get("value", [])]
    if kind in ("object", "map"):
        return {(key if isinstance(key, str) else str(value_of(key))): value_of(item)
                for key, item in remote.get("value", [])}
    if kind == "date":
        return remote["value"]
    return {}


class BiDi:
    """A headless Firefox of its own profile, driven over WebDriver BiDi."""

    name = "firefox"

    def __init__(self, folder):
        self.log_path = folder / "firefox.log"
        self.log = open(self.log_path, "wb")
        profile = folder / "firefox-profile"
        profile.mkdir(exist_ok=True)
        self.downloads = folder / "firefox-downloads"
        self.downloads.mkdir(exist_ok=True)
        preferences = dict(PREFERENCES, **{"browser.download.dir": str(self.downloads)})
        (profile / "user.js").write_text("".join(f"user_pref({json.dumps(key)}, {json.dumps(value)});\n"
                                                 for key, value in preferences.items()))
        self.process = subprocess.Popen(
            [FIREFOX, "--headless", "--no-remote", "--profile", str(profile),
             "--remote-debugging-port=0", "about:blank"],
            stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log,
            env=dict(os.environ, MOZ_CRASHREPORTER_DISABLE="1", MOZ_DISABLE_AUTO_SAFE_MODE="1"))
        url = None
        deadline = time.monotonic() + 60
        while url is None:
            if time.monotonic() > deadline or self.process.poll() is not None:
                self.process.kill()
                raise AssertionError("Firefox did not start its remote agent" + self.log_tail())
            found = re.search(r"WebDriver BiDi listening on (ws://\S+)", self.log_path.read_text(errors="replace"))
            url = found and found.group(1)
            time.sleep(0.1)
        self.socket = WebSocket(url.rstrip("/") + "/session")
        self.last_id = 0
        self.events = []
        self.send("session.new", {"capabilities": {"alwaysMatch": {"acceptInsecureCerts": True,
                                                                   "unhandledPromptBehavior": "ignore"}}})
        self.send("session.subscribe", {"events": ["log.entryAdded", "network.beforeRequestSent"]})
        self.tabs = set()

    def log_tail(self):
        self.log.flush()
        lines = self.log_path.read_text(errors="replace").splitlines()[-15:]
        return "".join("\n  firefox: " + line for line in lines)

    def send(self, method, params=None, timeout=30):
        self.last_id += 1
        self.socket.send(json.dumps({"id": self.last_id, "method": method, "params": params or {}}))
        deadline = time.monotonic() + timeout
        while True:
            message = self.socket.receive(deadline)
            if message is None:
                raise AssertionError(f"{method}: Firefox did not answer in time" + self.log_tail())
            answer = json.loads(message)
            if answer.get("id") == self.last_id:
                if answer.get("type") == "error":
                    raise AssertionError(f"{method}: {answer.get('error')}: {answer.get('message')}")
                return answer.get("result", {})
            if answer.get("type") == "event":
                self.events.append(answer)

    def close(self):
        try:
            self.send("browser.close", timeout=10)
        except (AssertionError, OSError):
            pass
        self.socket.close()
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.log.close()

    def open(self, url, width=1280, height=800, preload=None):
        """A new tab showing `url`, loaded; `preload`, the text of a JavaScript function,
        runs in each of its documents before their own scripts."""
        context = self.send("browsingContext.create", {"type": "tab"})["context"]
        self.tabs.add(context)
        if preload:
            self.send("script.addPreloadScript", {"functionDeclaration": preload, "contexts": [context]})
        self.send("browsingContext.setViewport", {"context": context, "devicePixelRatio": 1,
                                                  "viewport": {"width": width, "height": height}})
        self.send("browsingContext.navigate", {"context": context, "url": url, "wait": "complete"})
        return context

    def close_tab(self, context):
        self.tabs.discard(context)
        self.send("browsingContext.close", {"context": context})
        self.events = [event for event in self.events if self._context(event) != context]

    @staticmethod
    def _context(event):
        params = event.get("params", {})
        return params.get("context") or params.get("source", {}).get("context")

    def tab_events(self, context):
        self.send("session.status")  # the events so far are read
        return [event for event in self.events if self._context(event) == context]

    def evaluate(self, context, expression, timeout=30):
        result = self.send("script.evaluate", {"expression": expression, "target": {"context": context},
                                               "awaitPromise": True, "resultOwnership": "none"},
                           timeout=timeout)
        if result.get("type") == "exception":
            details = result["exceptionDetails"]
            raise AssertionError(f"{expression[:60]}...: {details.get('text')}")
        return value_of(result["result"])

    def _actions(self, context, sources, timeout=30):
        self.send("input.performActions", {"context": context, "actions": sources}, timeout=timeout)
        self.send("input.releaseActions", {"context": context}, timeout=timeout)

    def press(self, context, key, code=None, timeout=30):
        value = KEYS.get(key, key)
        self._actions(context, [{"type": "key", "id": "keyboard", "actions": [
            {"type": "keyDown", "value": value}, {"type": "keyUp", "value": value}]}], timeout)

    def wheel(self, context, x, y, delta, ctrl=False):
        """The wheel turned by `delta` pixels over (x, y), Ctrl held if asked."""
        keys = [{"type": "keyDown", "value": KEYS["Control"]}, {"type": "pause"},
                {"type": "keyUp", "value": KEYS["Control"]}] if ctrl else [{"type": "pause"}] * 3
        self._actions(context, [
            {"type": "key", "id": "keyboard", "actions": keys},
            {"type": "wheel", "id": "wheel", "actions": [
                {"type": "pause"},
                {"type": "scroll", "x": x, "y": y, "deltaX": 0, "deltaY": delta},
                {"type": "pause"}]}])

    def drag(self, context, start, end):
        """The left button pressed at `start`, moved to `end` and let go."""
        self._actions(context, [{"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
                                 "actions": [
                                     {"type": "pointerMove", "x": start[0], "y": start[1]},
                                     {"type": "pointerDown", "button": 0},
                                     {"type": "pointerMove", "x": end[0], "y": end[1]},
                                     {"type": "pointerUp", "button": 0}]}])

    def downloads_to(self, folder):
        """Where downloads are saved from now on."""
        self.send("browser.setDownloadBehavior", {"downloadBehavior": {"type": "allowed",
                                                                       "destinationFolder": str(folder)}})

    def requests(self, context):
        """The addresses the tab asked for (the browser reports no file: request)."""
        return [event["params"]["request"]["url"] for event in self.tab_events(context)
                if event["method"] == "network.beforeRequestSent"]

    def problems(self, context):
        """What the tab reported as wrong: uncaught exceptions, errors logged by the page or
        the browser (a breach of the page's policy among them)."""
        return [f"{event['params'].get('type')}: {event['params'].get('text')}" for event in self.tab_events(context)
                if event["method"] == "log.entryAdded" and event["params"].get("level") == "error"]
