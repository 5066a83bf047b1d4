"""The game link's frames, as the client sends them: an 8-byte little-endian header (compressed flag, opcode,
body length) and the body."""
import socket
import struct

CMSG_LOGIN_PLAYER = 30201
CMSG_WEB_LOGIN = 30204
CMSG_CHECKDATA = 30424


def frame(opcode, body=b""):
    return struct.pack("<HHI", 0, opcode, len(body)) + body


def web_login(token):
    """cmsg_web_login {token = 1}, for tokens shorter than 128 bytes."""
    encoded = token.encode()
    return frame(CMSG_WEB_LOGIN, b"\x0a" + bytes([len(encoded)]) + encoded) + frame(CMSG_LOGIN_PLAYER)


def memory(pid, field="VmRSS"):
    """Mebibytes."""
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(field):
                return int(line.split()[1]) >> 10
    return 0


def signed_in(port, source, token):
    """A game link from `source` to the server on loopback, its sign-in sent."""
    link = socket.socket()
    link.bind((source, 0))
    link.connect(("127.0.0.1", port))
    link.sendall(web_login(token))
    return link


def varint(value):
    out = b""
    while True:
        byte, value = value & 0x7F, value >> 7
        out += bytes([byte | (0x80 if value else 0)])
        if not value:
            return out


def signed_in_guid(body):
    """The player's guid in the body of the answer to `web_login`: smsg_web_login.acc.guid."""
    value = shift = 0
    at = body.index(b"\x08", 2) + 1
    while True:
        byte = body[at]
        value, shift, at = value | (byte & 0x7F) << shift, shift + 7, at + 1
        if byte < 0x80:
            return value


class Link:
    """A signed-in game link that counts the frames it reads."""

    def __init__(self, port, source, token):
        self.socket = signed_in(port, source, token)
        self.buffer = b""
        self.counts = {}

    def read(self, *wanted, timeout=None):
        """The opcode and body of the first frame of one of `wanted` that arrives within `timeout`, if any."""
        self.socket.settimeout(timeout)
        while True:
            while len(self.buffer) >= 8:
                _, opcode, length = struct.unpack_from("<HHI", self.buffer)
                if len(self.buffer) < 8 + length:
                    break
                body, self.buffer = self.buffer[8:8 + length], self.buffer[8 + length:]
                self.counts[opcode] = self.counts.get(opcode, 0) + 1
                if opcode in wanted:
                    return opcode, body
            try:
                data = self.socket.recv(1 << 20)
            except (socket.timeout, BlockingIOError):
                return None
            if not data:
                raise ConnectionError("closed")
            self.buffer += data
