#!/usr/bin/env python3
"""From another address than the server's machine, stores objects under new names, signed with the object
store's default key, and reports how many the server took and what its data folder grew by.

    object_flood.py HTTP_PORT DATA_DIR [OBJECTS] [MIB_EACH]
"""
import hashlib
import hmac
import http.client
import os
import sys

port, data_dir = int(sys.argv[1]), sys.argv[2]
objects = int(sys.argv[3]) if len(sys.argv) > 3 else 8
size = (int(sys.argv[4]) if len(sys.argv) > 4 else 64) << 20
KEY_ID, SECRET, DATE = "glimmock-local", b"glimmock-local-secret", "Sat, 02 Jan 2027 00:00:00 GMT"


def folder_size(path):
    return sum(os.path.getsize(os.path.join(root, name)) for root, _, names in os.walk(path) for name in names)


before = folder_size(data_dir)
taken = 0
for index in range(objects):
    body = os.urandom(1 << 20) * (size >> 20)
    md5 = hashlib.md5(body).hexdigest()
    resource = f"/bucket/flood/{index}"
    text = f"PUT\n{md5}\n{DATE}\n{resource}\n".encode()
    signature = hmac.new(SECRET, text, hashlib.sha256).hexdigest()
    link = http.client.HTTPConnection("127.0.0.1", port, source_address=("127.0.0.2", 0), timeout=60)
    try:
        link.request("PUT", "/store" + resource, body, {"Date": DATE, "Content-MD5": md5,
                                                         "Authorization": f"Signature {KEY_ID}:{signature}"})
    except OSError:
        pass  # Refused before the whole body was sent: the answer is waiting.
    try:
        status = link.getresponse().status
    except OSError as error:
        status = str(error)
    taken += status == 200
    link.close()
    if status != 200:
        print(f"object {index}: {status}")
print(f"{taken} of {objects} objects of {size >> 20} MiB taken; the data folder grew by "
      f"{(folder_size(data_dir) - before) >> 20} MiB")
