#!/usr/bin/env python3
"""Sends world chat from one address through many players in turn, each signing in, saying as many lines as it
may at once and leaving, while another player on another address only listens. The players are made first from
several addresses, as one address makes new players only so fast; one address would make them in two seconds
each. Reports how many lines reached the listener.

    many_players_chat.py GAME_PORT [PLAYERS] [SECONDS]
"""
import socket
import struct
import sys
import threading
import time

from frames import frame, web_login

CMSG_CHAT_CHANNEL = 30404
SMSG_CHAT, SMSG_ERROR = 40404, 40001
LINE = "hello everyone, this is a line of chat"
LINES_AT_ONCE = 10
LINKS = 30

port = int(sys.argv[1])
count = int(sys.argv[2]) if len(sys.argv) > 2 else 300
seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 20


def chat(text):
    encoded = text.encode()
    return frame(CMSG_CHAT_CHANNEL, b"\x08\x00\x12" + bytes([len(encoded)]) + encoded)


def frames_of(link, until):
    """Yields the opcodes that arrive on the link until `until` or it closes."""
    buffer = b""
    while time.time() < until:
        link.settimeout(max(0.01, until - time.time()))
        try:
            data = link.recv(1 << 16)
        except socket.timeout:
            return
        except OSError:
            return
        if not data:
            return
        buffer += data
        while len(buffer) >= 8:
            _, opcode, length = struct.unpack_from("<HHI", buffer)
            if len(buffer) < 8 + length:
                break
            buffer = buffer[8 + length:]
            yield opcode


def visit(source, token, lines):
    """Signs in, sends the lines and waits a moment for their answers."""
    link = socket.socket()
    try:
        link.bind((source, 0))
        link.connect(("127.0.0.1", port))
        link.sendall(web_login(token) + chat(LINE) * lines)
        answered = 0
        for opcode in frames_of(link, time.time() + 1):
            answered += opcode in (SMSG_CHAT, SMSG_ERROR)
            if answered >= lines:  # every signed-in link hears the lines, its own among them
                break
    except OSError:
        pass
    finally:
        link.close()


for made in range(count):
    visit(f"127.0.0.{10 + made // 25}", f"many{made}", 0)

listener = socket.create_connection(("127.0.0.1", port))
listener.sendall(web_login("many_listener"))
heard = [0]


def listen():
    for opcode in frames_of(listener, time.time() + seconds + 5):
        heard[0] += opcode == SMSG_CHAT


threading.Thread(target=listen, daemon=True).start()
time.sleep(0.5)
started = time.time()
sent = [0]


def flood(first):
    index = first
    while time.time() - started < seconds:
        visit("127.0.0.2", f"many{index % count}", LINES_AT_ONCE)
        sent[0] += LINES_AT_ONCE
        index += LINKS


threads = [threading.Thread(target=flood, args=(first,)) for first in range(LINKS)]
for thread in threads:
    thread.start()
for thread in threads:
    thread.join()
elapsed = time.time() - started
time.sleep(1)
print(f"{elapsed:.1f} s, {count} players from one address: {sent[0]} lines sent, "
      f"{heard[0]} reached the listener ({heard[0] / elapsed:.0f} a second)")
