#!/usr/bin/env python3
"""Has a player lead a team while a stranger on another address joins it and leaves again as fast as his link
takes it. Reports how many notices of members who came and went reached the leader.

    team_churn.py GAME_PORT [SECONDS]
"""
import sys
import time

from frames import Link, frame, signed_in_guid, varint

CMSG_TEAM_CREATE, CMSG_TEAM_JOIN, CMSG_TEAM_EXIT = 30309, 30311, 30312
SMSG_WBE_LOGIN, SMSG_TEAM_CREATE, SMSG_TEAM_JOIN, SMSG_TEAM_OTHER_JOIN, SMSG_TEAM_EXIT = 40203, 40308, 40310, 40311, 40312
SMSG_ERROR = 40001

port = int(sys.argv[1])
seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10


leader = Link(port, "127.0.0.3", "churn_leader")
_, body = leader.read(SMSG_WBE_LOGIN)
guid = signed_in_guid(body)
leader.socket.sendall(frame(CMSG_TEAM_CREATE, b"\x08\x01"))
leader.read(SMSG_TEAM_CREATE)
stranger = Link(port, "127.0.0.2", "churn_stranger")
stranger.read(SMSG_WBE_LOGIN)
PAIRS = 20
churn = (frame(CMSG_TEAM_JOIN, b"\x08" + varint(guid)) + frame(CMSG_TEAM_EXIT)) * PAIRS
leader.counts.clear()
started = time.time()
while time.time() - started < seconds:
    stranger.socket.sendall(churn)
    # Reads his answers, as an honest client would, so that the server keeps his link.
    stranger.counts.clear()
    while sum(stranger.counts.get(opcode, 0) for opcode in (SMSG_TEAM_JOIN, SMSG_TEAM_EXIT, SMSG_ERROR)) < 2 * PAIRS:
        stranger.read(timeout=0.002)
    leader.read(timeout=0)
elapsed = time.time() - started
time.sleep(0.5)
leader.read(timeout=0.5)
joined, left = leader.counts.get(SMSG_TEAM_OTHER_JOIN, 0), leader.counts.get(SMSG_TEAM_EXIT, 0)
print(f"{elapsed:.1f} s: the leader was told of {joined} joins and {left} departures "
      f"({(joined + left) / elapsed:.0f} notices a second)")
