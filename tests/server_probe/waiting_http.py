#!/usr/bin/env python3
"""Sends sixteen half requests from each of two addresses, opens many silent connections from several more, and
counts what the server holds meanwhile and how long another address waits for the server description. Run it on
the server's machine: it reads the server's open descriptors.

    waiting_http.py PORT SERVER_PID [SILENT] [SILENT_ADDRESSES]
"""
import os
import socket
import sys
import threading
import time

port = int(sys.argv[1])
server = int(sys.argv[2])
silent_count = int(sys.argv[3]) if len(sys.argv) > 3 else 1000
addresses = int(sys.argv[4]) if len(sys.argv) > 4 else 2
half_sent_each = 16


def descriptors():
    return len(os.listdir(f"/proc/{server}/fd"))


def connect(source):
    connection = socket.socket()
    connection.bind((source, 0))
    connection.connect(("127.0.0.1", port))
    return connection


def described(source):
    started = time.time()
    connection = connect(source)
    connection.settimeout(120)
    connection.sendall(f"GET /server.json HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\nConnection: close\r\n\r\n".encode())
    answer = b""
    while chunk := connection.recv(4096):
        answer += chunk
    return f"{answer.split(b' ')[1].decode()} after {time.time() - started:.2f} s"


print("descriptors at the start:", descriptors(), flush=True)
held = []
for source in ("127.0.0.2", "127.0.0.3"):
    for _ in range(half_sent_each):
        connection = connect(source)
        connection.send(b"GET /server.json HTTP/1.1\r\nHost: 127.0.0.1\r\n")
        held.append(connection)
silent = []
for each in range(silent_count):
    try:
        silent.append(connect(f"127.0.1.{each % addresses + 1}"))
    except OSError as error:
        print(f"connection {each} failed: {error}")
        break
time.sleep(1)
print(f"{len(held)} half-sent and {len(silent)} silent connections from {addresses} addresses: "
      f"{descriptors()} descriptors", flush=True)
answer = []
asker = threading.Thread(target=lambda: answer.append(described("127.0.0.4")))
asker.start()
asker.join(120)
print("another address's description:", answer[0] if answer else "none in 120 s")
print("descriptors at the end:", descriptors())
