#!/usr/bin/env python3
"""Signs in many links from one address, each beating every 30 s, and then tries an honest sign-in from
another. The players are made first from several addresses, as each address makes new players only so fast.

    signed_in_links.py GAME_PORT [LINKS] [SECONDS]
"""
import socket
import struct
import sys
import time

from frames import CMSG_CHECKDATA, frame, web_login

port = int(sys.argv[1])
count = int(sys.argv[2]) if len(sys.argv) > 2 else 256
seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 40
SMSG_WBE_LOGIN, SMSG_ERROR = 40203, 40001


def sign_in(source, token, keep=False):
    """The opcode of the first answer, or what went wrong; and the open link when `keep`."""
    link = socket.socket()
    link.settimeout(10)
    try:
        link.bind((source, 0))
        link.connect(("127.0.0.1", port))
        link.sendall(web_login(token))
        header = b""
        while len(header) < 8:
            chunk = link.recv(8 - len(header))
            if not chunk:
                return "closed", None
            header += chunk
        opcode = struct.unpack("<HHI", header)[1]
    except OSError as error:
        return type(error).__name__, None
    if keep:
        link.setblocking(False)
        return opcode, link
    link.close()
    return opcode, None


for made in range(count):
    sign_in(f"127.0.0.{10 + made // 25}", f"crowd{made}")
links, answers = [], {}
for index in range(count):
    opcode, link = sign_in("127.0.0.2", f"crowd{index}", keep=True)
    answers[opcode] = answers.get(opcode, 0) + 1
    if link:
        links.append(link)
print(f"{count} sign-ins from one address: answers {answers}; {len(links)} links open")
started = time.time()
while time.time() - started < seconds:
    for link in links:
        try:
            while link.recv(65536):
                pass
        except OSError:
            pass
    if int(time.time() - started) % 30 == 0:
        for link in links:
            try:
                link.send(frame(CMSG_CHECKDATA))
            except OSError:
                pass
    time.sleep(1)
for source in ("127.0.0.1", "127.0.0.3"):
    began = time.time()
    outcome, _ = sign_in(source, f"honest-{source}")
    print(f"honest sign-in from {source}: {outcome} after {time.time() - began:.2f} s")
