#!/usr/bin/env python3
"""Opens connections that each send a frame the server cannot read, which it closes, then one more a second
later, and reports how much the server's log grew.

    refusal_flood.py GAME_PORT LOG_FILE [CONNECTIONS]
"""
import os
import socket
import sys
import time

port, log_file = int(sys.argv[1]), sys.argv[2]
count = int(sys.argv[3]) if len(sys.argv) > 3 else 5000
before = os.path.getsize(log_file)
started = time.time()
for _ in range(count):
    link = socket.socket()
    link.connect(("127.0.0.1", port))
    link.sendall(b"\xff" * 8)
    link.recv(16)
    link.close()
time.sleep(1.1)
link = socket.create_connection(("127.0.0.1", port))
link.sendall(b"\xff" * 8)
link.recv(16)
link.close()
time.sleep(0.2)
with open(log_file, "rb") as log:
    log.seek(before)
    grown = log.read()
print(f"{count} refused connections in {time.time() - started:.1f} s: the log grew by {len(grown)} bytes, "
      f"{grown.count(b'closing a connection')} lines of them, and says: "
      f"{[line for line in grown.decode().splitlines() if 'left out' in line][-1:]}")
