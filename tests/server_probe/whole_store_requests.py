#!/usr/bin/env python3
"""Fills the server with players, then has one signed-in player ask, as fast as the answers come, for what is
drawn from every stored player (a leaderboard, a search that finds nobody, friend suggestions), while another
player on another address asks for his own record once every 50 ms. Reports how long the other waited.

    whole_store_requests.py GAME_PORT [PLAYERS] [SECONDS]
"""
import socket
import struct
import sys
import time

from frames import CMSG_CHECKDATA, frame, signed_in

CMSG_RANK, CMSG_SOCIAL_SEARCH, CMSG_SOCIAL_TUIJIAN = 30443, 30455, 30454
SMSG_CHECKDATA, SMSG_ERROR = 40429, 40001
IN_FLIGHT = 8

port = int(sys.argv[1])
count = int(sys.argv[2]) if len(sys.argv) > 2 else 2000
seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 10


class Link:
    def __init__(self, source, token):
        self.socket = signed_in(port, source, token)
        self.buffer = b""

    def frames(self, timeout):
        """The opcodes that have arrived within `timeout`."""
        self.socket.settimeout(timeout)
        try:
            data = self.socket.recv(1 << 20)
        except socket.timeout:
            return []
        if not data:
            raise ConnectionError("closed")
        self.buffer += data
        opcodes = []
        while len(self.buffer) >= 8:
            _, opcode, length = struct.unpack_from("<HHI", self.buffer)
            if len(self.buffer) < 8 + length:
                break
            self.buffer = self.buffer[8 + length:]
            opcodes.append(opcode)
        return opcodes


for made in range(count):
    Link(f"127.0.{10 + made // 6000}.{1 + made // 25 % 240}", f"store{made}").frames(5)
print(f"{count} players made")

requests = [frame(CMSG_RANK, b"\x08\x00"), frame(CMSG_SOCIAL_SEARCH, b"\x0a\x04zzzz"), frame(CMSG_SOCIAL_TUIJIAN)]
flooder, honest = Link("127.0.0.2", "store_flooder"), Link("127.0.0.3", "store_honest")
time.sleep(1)
flooder.frames(1)
honest.frames(1)
flooder.socket.setblocking(False)
sent = answered = 0
waits = []
started = time.time()
asked_at = None
while time.time() - started < seconds:
    while sent - answered < IN_FLIGHT:
        flooder.socket.sendall(requests[sent % len(requests)])
        sent += 1
    try:
        answered += len(flooder.frames(0.001))
    except (BlockingIOError, OSError):
        pass
    if asked_at is None:
        honest.socket.sendall(frame(CMSG_CHECKDATA))
        asked_at = time.time()
    if SMSG_CHECKDATA in honest.frames(0.001):
        waits.append((asked_at - started, time.time() - asked_at))
        asked_at = None
        time.sleep(0.05)
elapsed = time.time() - started


def summary(chosen):
    chosen = sorted(wait for _, wait in chosen)
    if not chosen:
        return "no answers"
    return (f"{len(chosen)} answers, {chosen[len(chosen) // 2] * 1000:.0f} ms at the median, "
            f"{chosen[-1] * 1000:.0f} ms at the longest")


print(f"{elapsed:.1f} s: the flooder had {answered} answers ({answered / elapsed:.1f} a second); the other player "
      f"had {summary(waits)}; after the first two seconds, {summary([w for w in waits if w[0] >= 2])}")
