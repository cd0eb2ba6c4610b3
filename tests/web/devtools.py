"""A headless Chromium driven over --remote-debugging-pipe, with Python's
standard library only: the browser tests of the page and of the film use it."""

import fcntl
import json
import os
import select
import shutil
import subprocess
import sys
import time

CHROMIUM = shutil.which("chromium")


class DevTools:
    """A headless Chromium driven over --remote-debugging-pipe: it reads
    commands on its fd 3 and writes answers and events on its fd 4, each a
    JSON message ended by a NUL byte."""

    FLAGS = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--disable-default-apps", "--disable-extensions", "--mute-audio",
             "--remote-debugging-pipe"]
    # Puts the two pipe ends at fds 3 and 4 and becomes the browser.
    TRAMPOLINE = ("import os, sys\n"
                  "reads, writes = int(sys.argv[1]), int(sys.argv[2])\n"
                  "os.dup2(reads, 3)\nos.dup2(writes, 4)\nos.close(reads)\nos.close(writes)\n"
                  "os.execv(sys.argv[3], sys.argv[3:])\n")

    def __init__(self, folder):
        self.log_path = folder / "chromium.log"
        self.log = open(self.log_path, "wb")
        commands_in, self.commands = os.pipe()
        self.answers, answers_out = os.pipe()
        # Above 4, so that neither lands on the other's target.
        child_in = fcntl.fcntl(commands_in, fcntl.F_DUPFD_CLOEXEC, 10)
        child_out = fcntl.fcntl(answers_out, fcntl.F_DUPFD_CLOEXEC, 10)
        os.close(commands_in)
        os.close(answers_out)
        self.process = subprocess.Popen(
            [sys.executable, "-c", self.TRAMPOLINE, str(child_in), str(child_out), CHROMIUM,
             *self.FLAGS, f"--user-data-dir={folder / 'profile'}", "about:blank"],
            pass_fds=(child_in, child_out), stdin=subprocess.DEVNULL,
            stdout=self.log, stderr=self.log)
        os.close(child_in)
        os.close(child_out)
        self.buffer = b""
        self.events = []
        self.last_id = 0
        self.tabs = {}

    def close(self):
        try:
            self.send("Browser.close", timeout=10)
        except (AssertionError, OSError):
            pass
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self.commands)
        os.close(self.answers)
        self.log.close()

    def _read_message(self, deadline):
        while b"\0" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                raise AssertionError("the browser did not answer in time" + self.log_tail())
            ready, _, _ = select.select([self.answers], [], [], left)
            if ready:
                chunk = os.read(self.answers, 1 << 20)
                if not chunk:
                    raise AssertionError("the browser closed its pipe" + self.log_tail())
                self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def log_tail(self):
        self.log.flush()
        lines = self.log_path.read_text(errors="replace").splitlines()[-15:]
        return "".join("\n  chromium: " + line for line in lines)

    def send(self, method, params=None, session=None, timeout=30):
        self.last_id += 1
        message = {"id": self.last_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        data = json.dumps(message).encode() + b"\0"
        while data:
            data = data[os.write(self.commands, data):]
        deadline = time.monotonic() + timeout
        while True:
            answer = self._read_message(deadline)
            if answer.get("id") == self.last_id:
                if "error" in answer:
                    raise AssertionError(f"{method}: {answer['error']}")
                return answer.get("result", {})
            self.events.append(answer)

    def wait_event(self, method, session, timeout=30):
        deadline = time.monotonic() + timeout
        while True:
            for event in self.events:
                if event.get("method") == method and event.get("sessionId") == session:
                    self.events.remove(event)
                    return event
            self.events.append(self._read_message(deadline))

    def session_events(self, session):
        return [event for event in self.events if event.get("sessionId") == session]

    def open(self, url, width=1280, height=800, preload=None):
        """A new tab showing `url`, loaded, with its network and logs watched; `preload`,
        the text of a JavaScript function, runs in each of its documents before their own
        scripts."""
        target = self.send("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = self.send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        for domain in ("Page", "Network", "Runtime", "Log"):
            self.send(f"{domain}.enable", session=session)
        self.send("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False},
                  session=session)
        if preload:
            self.send("Page.addScriptToEvaluateOnNewDocument", {"source": f"({preload})()"}, session=session)
        self.send("Page.navigate", {"url": url}, session=session)
        self.wait_event("Page.loadEventFired", session)
        self.tabs[session] = target
        return session

    def close_tab(self, session):
        self.send("Target.closeTarget", {"targetId": self.tabs.pop(session)})
        self.events = [event for event in self.events if event.get("sessionId") != session]

    def evaluate(self, session, expression, timeout=30):
        result = self.send("Runtime.evaluate", {"expression": expression, "awaitPromise": True,
                                                "returnByValue": True}, session=session, timeout=timeout)
        if "exceptionDetails" in result:
            raise AssertionError(f"{expression[:60]}...: {result['exceptionDetails']}")
        return result["result"].get("value")

    def press(self, session, key, code=None, timeout=30):
        """A key pressed and let go: `key` as a KeyboardEvent names it, `code` its
        virtual key code (known here for the keys the tests press)."""
        code = code or KEY_CODES[key]
        for kind in ("keyDown", "keyUp"):
            self.send("Input.dispatchKeyEvent", {"type": kind, "key": key, "code": key,
                                                 "windowsVirtualKeyCode": code,
                                                 "nativeVirtualKeyCode": code}, session=session, timeout=timeout)

    # The same operations as bidi.BiDi offers for Firefox, so that one test drives either.
    name = "chromium"

    def wheel(self, session, x, y, delta, ctrl=False):
        """The wheel turned by `delta` pixels over (x, y), Ctrl held if asked."""
        self.send("Input.dispatchMouseEvent", {"type": "mouseWheel", "x": x, "y": y, "deltaX": 0,
                                               "deltaY": delta, "modifiers": 2 if ctrl else 0},
                  session=session)

    def drag(self, session, start, end):
        """The left button pressed at `start`, moved to `end` and let go."""
        for kind, (x, y) in [("mousePressed", start), ("mouseMoved", end), ("mouseReleased", end)]:
            self.send("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": "left",
                                                   "buttons": 0 if kind == "mouseReleased" else 1,
                                                   "clickCount": 1}, session=session)

    def downloads_to(self, folder):
        """Where downloads are saved from now on."""
        self.send("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": str(folder),
                                                  "eventsEnabled": True})

    def requests(self, session):
        """The addresses the tab asked for."""
        return [event["params"]["request"]["url"] for event in self.session_events(session)
                if event.get("method") == "Network.requestWillBeSent"]

    def problems(self, session):
        """What the tab reported as wrong: uncaught exceptions, errors logged by the page or
        the browser (a breach of the page's policy among them)."""
        found = []
        for event in self.session_events(session):
            method, params = event.get("method"), event.get("params", {})
            if method == "Runtime.exceptionThrown":
                details = params["exceptionDetails"]
                found.append(f"uncaught: {details.get('exception', {}).get('description') or details.get('text')}")
            elif method == "Runtime.consoleAPICalled" and params.get("type") in ("error", "assert"):
                found.append("console: " + " ".join(str(arg.get("value", arg.get("description")))
                                                    for arg in params.get("args", [])))
            elif method == "Log.entryAdded" and params["entry"].get("level") == "error":
                found.append(f"{params['entry'].get('source')}: {params['entry'].get('text')}")
        return found


# Virtual key codes of the keys the tests press.
KEY_CODES = {"ArrowLeft": 37, "ArrowUp": 38, "ArrowRight": 39, "ArrowDown": 40, "Home": 36, "End": 35,
             "Escape": 27, "Enter": 13, "-": 189, "+": 187, "0": 48, "1": 49, "p": 80, "f": 70}
