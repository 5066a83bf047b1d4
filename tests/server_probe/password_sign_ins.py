#!/usr/bin/env python3
"""Signs in to the account service again and again from one address, with the right password, on many connections
at once, and times another address's sign-in meanwhile; reports the server's CPU and memory.

    password_sign_ins.py HTTP_PORT SERVER_PID [CONNECTIONS] [SECONDS]
"""
import socket
import sys
import threading
import time

port, pid = int(sys.argv[1]), int(sys.argv[2])
connections = int(sys.argv[3]) if len(sys.argv) > 3 else 16
seconds = float(sys.argv[4]) if len(sys.argv) > 4 else 10


def post(source, path, form):
    body = form.encode()
    link = socket.socket()
    link.settimeout(60)
    link.bind((source, 0))
    link.connect(("127.0.0.1", port))
    link.sendall(f"POST {path} HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                 f"Content-Length: {len(body)}\r\nConnection: close\r\n\r\n".encode() + body)
    answer = b""
    while True:
        chunk = link.recv(4096)
        if not chunk:
            break
        answer += chunk
    link.close()
    return answer.split(b"\r\n\r\n", 1)[-1].decode(errors="replace")


def cpu_seconds():
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / 100


def rss():
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS"):
                return int(line.split()[1]) >> 10


print("register flooder:", post("127.0.0.2", "/account/reg", "username=flooder1&password=secret12"))
print("register honest:", post("127.0.0.3", "/account/reg", "username=honest1&password=secret12"))
stop = threading.Event()
logins = [0]


def flood():
    while not stop.is_set():
        post("127.0.0.2", "/account/login", "username=flooder1&password=secret12")
        logins[0] += 1


threads = [threading.Thread(target=flood) for _ in range(connections)]
cpu_before, most = cpu_seconds(), rss()
started = time.time()
for thread in threads:
    thread.start()
waits = []
while time.time() - started < seconds:
    asked = time.time()
    answer = post("127.0.0.3", "/account/login", "username=honest1&password=secret12")
    waits.append((time.time() - asked, answer))
    most = max(most, rss())
    time.sleep(0.2)
stop.set()
for thread in threads:
    thread.join()
elapsed = time.time() - started
cpu = cpu_seconds() - cpu_before
waits.sort()
print(f"{elapsed:.1f} s: {logins[0]} sign-ins from one address; server CPU {cpu / elapsed:.2f} cores, "
      f"memory at most {most} MiB; the other address: {len(waits)} sign-ins, median "
      f"{waits[len(waits) // 2][0] * 1000:.0f} ms, longest {waits[-1][0] * 1000:.0f} ms, answers "
      f"{sorted(set(w[1] for w in waits))}")
