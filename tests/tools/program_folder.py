"""A test case that runs the real window program in a folder of its own: private home and XDG
folders, Qt's offscreen platform, a working folder with a one-song chord file, and every
program it started ended at the close."""
import os
import subprocess
import tempfile
import unittest


class ProgramInAFolder(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        root = self.tmp.name
        self.env = dict(os.environ)
        for name in ["HOME", "XDG_STATE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                     "XDG_RUNTIME_DIR"]:
            path = os.path.join(root, name.lower())
            os.makedirs(path, mode=0o700)
            self.env[name] = path
        self.env["QT_QPA_PLATFORM"] = "offscreen"
        self.recovery = os.path.join(self.env["XDG_STATE_HOME"], "vamplet", "recovery")
        self.work = os.path.join(root, "work")
        os.makedirs(self.work)
        with open(os.path.join(self.work, "chords.crd"), "wb") as f:
            f.write(b"T:On disk\r\n. C |\r\n")
        self.processes = []

    def tearDown(self):
        for process in self.processes:
            if process.poll() is None:
                process.kill()
            process.wait()
        self.tmp.cleanup()

    def launch(self, program, variables, runtime=None):
        """`program` started in the working folder with `variables` added to its environment;
        `runtime`, a runtime folder of its own, so that the chord file's lock does not stop
        it."""
        env = dict(self.env, **variables)
        if runtime:
            os.makedirs(runtime, mode=0o700, exist_ok=True)
            env["XDG_RUNTIME_DIR"] = runtime
        process = subprocess.Popen([program], cwd=self.work, env=env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.processes.append(process)
        return process
