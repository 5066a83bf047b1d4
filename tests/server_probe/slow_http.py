#!/usr/bin/env python3
"""Holds the HTTP side with requests sent a byte at a time from one address, and times what another address
asks meanwhile: the server description, a sign-in by password and the download of a package.

    slow_http.py PORT [CLIENTS] [GAP_SECONDS] [SLOW_ADDRESS]
"""
import socket
import sys
import threading
import time
import urllib.parse
import urllib.request

port = int(sys.argv[1])
clients = int(sys.argv[2]) if len(sys.argv) > 2 else 4
gap = float(sys.argv[3]) if len(sys.argv) > 3 else 3.0
slow_address = sys.argv[4] if len(sys.argv) > 4 else "127.0.0.2"
stop = threading.Event()
answers = []


def slow_client():
    connection = socket.socket()
    connection.bind((slow_address, 0))
    connection.connect(("127.0.0.1", port))
    connection.send(b"POST /account/login HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Padding: ")
    started = time.time()
    connection.settimeout(gap)
    while not stop.is_set():
        try:
            answer = connection.recv(64)
            answers.append((round(time.time() - started, 1), answer.split(b"\r\n")[0].decode()))
            return
        except socket.timeout:
            try:
                connection.send(b"a")
            except OSError:
                return
    connection.close()


def timed(what, call):
    started = time.time()
    try:
        outcome = call()
    except Exception as error:  # The figure is the point, whatever went wrong.
        outcome = f"failed: {error}"
    print(f"{what}: {outcome!r} after {time.time() - started:.2f} s", flush=True)


threads = [threading.Thread(target=slow_client, daemon=True) for _ in range(clients)]
for thread in threads:
    thread.start()
time.sleep(1)
base = f"http://127.0.0.1:{port}/"
timed("GET server.json", lambda: urllib.request.urlopen(base + "server.json", timeout=70).read()[:40])
form = urllib.parse.urlencode({"username": "nobody", "password": "guess"}).encode()
timed("POST account/login", lambda: urllib.request.urlopen(base + "account/login", form, timeout=70).read())
timed("GET assets/android/glimmock_core.bundle",
      lambda: f"{len(urllib.request.urlopen(base + 'assets/android/glimmock_core.bundle', timeout=70).read())} bytes")
stop.set()
print("slow clients answered:", sorted(answers))
