#!/usr/bin/env python3
"""Signs in links that send small requests and never read the answers, and reports the server's memory and how
many of the links it still keeps open.

    unread_replies.py GAME_PORT SERVER_PID [LINKS] [SECONDS]
"""
import socket
import sys
import time

from frames import CMSG_CHECKDATA, frame, memory, web_login

port, pid = int(sys.argv[1]), int(sys.argv[2])
count = int(sys.argv[3]) if len(sys.argv) > 3 else 8
seconds = float(sys.argv[4]) if len(sys.argv) > 4 else 60
start_memory = memory(pid)
links = []
for index in range(count):
    link = socket.socket()
    link.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
    link.connect(("127.0.0.1", port))
    link.sendall(web_login(f"unread{index}"))
    link.setblocking(False)
    links.append(link)
requests = frame(CMSG_CHECKDATA) * 100
open_links, most = set(range(count)), start_memory
started = time.time()
while time.time() - started < seconds and open_links:
    for index in list(open_links):
        try:
            links[index].send(requests)
        except BlockingIOError:
            pass
        except OSError:
            open_links.discard(index)
    most = max(most, memory(pid))
    time.sleep(0.01)
print(f"{count} links that never read, {time.time() - started:.0f} s: server grew by {most - start_memory} MiB "
      f"at most, {memory(pid) - start_memory} MiB at the end; {len(open_links)} links still open")
