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

    def open(self, url, width=1280, height=800):
        """A new tab showing `url`, loaded, with its network and logs watched."""
        target = self.send("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = self.send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        for domain in ("Page", "Network", "Runtime", "Log"):
            self.send(f"{domain}.enable", session=session)
        self.send("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False},
                  session=session)
        self.send("Page.navigate", {"url": url}, session=session)
        self.wait_event("Page.loadEventFired", session)
        self.tabs[session] = target
        return session

    def close_tab(self, session):
        self.send("Target.closeTarget", {"targetId": self.tabs.pop(session)})
        self.events = [event for event in self.events if event.get("sessionId") != session]

    def evaluate(self, session, expression):
        result = self.send("Runtime.evaluate", {"expression": expression, "awaitPromise": True,
                                                "returnByValue": True}, session=session)
        if "exceptionDetails" in result:
            raise AssertionError(f"{expression[:60]}...: {result['exceptionDetails']}")
        return result["result"].get("value")

    def press(self, session, key, code):
        for kind in ("keyDown", "keyUp"):
            self.send("Input.dispatchKeyEvent", {"type": kind, "key": key, "code": key,
                                                 "windowsVirtualKeyCode": code,
                                                 "nativeVirtualKeyCode": code}, session=session)
