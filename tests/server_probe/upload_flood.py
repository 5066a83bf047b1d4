#!/usr/bin/env python3
"""Announces a file and sends its bytes from another address, as a stranger would, and reports the server's
memory and whether the file stayed; then does the same from the server's own machine.

    upload_flood.py PORT SERVER_PID DATA_DIR [MEBIBYTES]
"""
import hashlib
import json
import os
import socket
import sys
import threading
import time

port, pid, data_dir = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
size = (int(sys.argv[4]) if len(sys.argv) > 4 else 512) << 20
piece = b"p" * (1 << 20)
md5 = hashlib.md5()
for _ in range(size >> 20):
    md5.update(piece)
md5 = md5.hexdigest()


def memory(field):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(field):
                return int(line.split()[1]) >> 10
    return 0


def exchange(source, head, body=b"", filler=0):
    connection = socket.socket()
    connection.bind((source, 0))
    connection.connect(("127.0.0.1", port))
    connection.sendall(head + body)
    try:
        for _ in range(filler >> 20):
            connection.sendall(piece)
    except OSError:
        pass
    answer = b""
    while chunk := connection.recv(65536):
        answer += chunk
    connection.close()
    status, _, rest = answer.partition(b"\r\n")
    return status.decode(), rest.partition(b"\r\n\r\n")[2]


def attempt(source, label):
    body = json.dumps({"sid": "1", "name": f"{label}.png", "md5": md5, "size": size, "type": "image/png",
                       "audit_status": "2"}).encode()
    head = (f"POST /avatar/resource/v1/matter/create HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
            f"userid: 1000001\r\npid: 7\r\nContent-Length: {len(body)}\r\n\r\n").encode()
    before, most = memory("VmRSS"), [0]
    status, reply = exchange(source, head, body)
    print(f"{label}: create from {source}: {status}")
    if " 200 " not in status:
        return
    link = json.loads(reply)["data"]["up_link"]
    path = "/" + link.split("/", 3)[3]
    stop = threading.Event()

    def watch():
        while not stop.is_set():
            most[0] = max(most[0], memory("VmRSS"))
            time.sleep(0.01)

    watcher = threading.Thread(target=watch)
    watcher.start()
    started = time.time()
    head = f"PUT {path} HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nContent-Length: {size}\r\n\r\n".encode()
    status, _ = exchange(source, head, filler=size)
    stop.set()
    watcher.join()
    stayed = os.path.exists(os.path.join(data_dir, "matter", md5))
    print(f"{label}: PUT of {size >> 20} MiB: {status} in {time.time() - started:.1f} s; "
          f"server grew by {most[0] - before} MiB at most; file on disk: {stayed}")


attempt("127.0.0.2", "stranger")
attempt("127.0.0.1", "own machine")
