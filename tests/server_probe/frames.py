"""The game link's frames, as the client sends them: an 8-byte little-endian header (compressed flag, opcode,
body length) and the body."""
import struct

CMSG_LOGIN_PLAYER = 30201
CMSG_WEB_LOGIN = 30204
CMSG_CHECKDATA = 30424


def frame(opcode, body=b""):
    return struct.pack("<HHI", 0, opcode, len(body)) + body


def web_login(token):
    """cmsg_web_login {token = 1}, for tokens shorter than 128 bytes."""
    encoded = token.encode()
    return frame(CMSG_WEB_LOGIN, b"\x0a" + bytes([len(encoded)]) + encoded) + frame(CMSG_LOGIN_PLAYER)


def memory(pid, field="VmRSS"):
    """Mebibytes."""
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(field):
                return int(line.split()[1]) >> 10
    return 0
