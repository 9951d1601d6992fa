"""Test case bases the mode peers' tests share: a scripted peer, or a serving peer with its client, each in a
scratch folder the test removes."""
import shutil
import tempfile
import unittest


class ScriptedCase(unittest.TestCase):
    """A scripted peer of the Peer class PEER, in a scratch folder whose name begins with SCRATCH."""

    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix=self.SCRATCH)
        self.peer = self.PEER(self.scratch)

    def tearDown(self):
        self.peer.stop()
        shutil.rmtree(self.scratch, ignore_errors=True)


class ServeCase(unittest.TestCase):
    """A serving peer (self.peer), its client (self.client) and the scratch folder, which the test's setUp
    makes; OK is the mode's success code."""

    def tearDown(self):
        self.client.close()
        self.peer.stop()
        shutil.rmtree(self.scratch, ignore_errors=True)

    def assert_ok(self, answer, size=None, result=None):
        got, body = answer
        self.assertEqual(got, self.OK if result is None else result, self.peer.log())
        if size is not None:
            self.assertEqual(len(body or b""), size)
        return body

    def push(self):
        if self.client.pushes:
            return self.client.pushes.pop(0)
        r, body = self.client.message()
        self.assertEqual(r.msg_type, 3, "a reply where a push was due")
        return r.request, body
