#!/usr/bin/env python3
"""Signs in one player who sends world chat lines as fast as his link takes them and reads what comes back, and
another who only listens. Reports how many lines reached the listener, whether his link stayed open, and the
server's memory.

    chat_flood.py GAME_PORT SERVER_PID [SECONDS]
"""
import select
import socket
import struct
import sys
import time

from frames import frame, memory, web_login

CMSG_CHAT_CHANNEL = 30404
SMSG_CHAT = 40404
LINE = "hello everyone, this is a line of chat"

port, pid = int(sys.argv[1]), int(sys.argv[2])
seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 10


def chat(text):
    encoded = text.encode()
    return frame(CMSG_CHAT_CHANNEL, b"\x08\x00\x12" + bytes([len(encoded)]) + encoded)


class Reader:
    """Counts the chat lines that reach one signed-in link."""

    def __init__(self, token):
        self.link = socket.create_connection(("127.0.0.1", port))
        self.link.sendall(web_login(token))
        self.link.setblocking(False)
        self.buffer, self.lines, self.closed = b"", 0, False

    def read(self):
        try:
            data = self.link.recv(1 << 16)
        except BlockingIOError:
            return
        except OSError:
            data = b""
        if not data:
            self.closed = True
            return
        self.buffer += data
        while len(self.buffer) >= 8:
            _, opcode, length = struct.unpack_from("<HHI", self.buffer)
            if len(self.buffer) < 8 + length:
                break
            self.lines += opcode == SMSG_CHAT
            self.buffer = self.buffer[8 + length:]


start_memory = memory(pid)
listener, flooder = Reader("chat_listener"), Reader("chat_flooder")
time.sleep(0.5)
lines = chat(LINE) * 200
started, most, sent, unsent = time.time(), start_memory, 0, b""
while time.time() - started < seconds and not (listener.closed or flooder.closed):
    unsent = unsent or lines
    try:
        taken = flooder.link.send(unsent)
        sent, unsent = sent + taken, unsent[taken:]
    except (BlockingIOError, OSError):
        pass
    ready, _, _ = select.select([listener.link, flooder.link], [], [], 0.001)
    for reader in (listener, flooder):
        if reader.link in ready:
            reader.read()
    most = max(most, memory(pid))
elapsed = time.time() - started
for _ in range(100):
    listener.read()
    time.sleep(0.01)
print(f"{elapsed:.1f} s: {sent // len(chat(LINE))} lines sent, {listener.lines} reached the listener "
      f"({listener.lines / elapsed:.0f} a second); listener's link {'closed' if listener.closed else 'open'}, "
      f"flooder's {'closed' if flooder.closed else 'open'}; server grew by {most - start_memory} MiB at most")
