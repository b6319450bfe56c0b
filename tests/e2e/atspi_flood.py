#!/usr/bin/python3
# atspi_flood.py: a client that floods a program on the accessibility bus and
# then stops reading, for the window tests:
#   atspi_flood.py APP COUNT SECONDS
# finds APP through the registry, connects a raw socket of its own to the bus,
# sends COUNT GetChildren calls to the application's root as fast as the bus
# takes them, prints "flooded", and holds the connection SECONDS without ever
# reading an answer.
import os
import socket
import struct
import sys
import time

from gi.repository import Gio, GLib


def bus_address():
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    reply = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                              GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, 5000, None)
    return reply.unpack()[0]


def application_name(address, app):
    flags = Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION
    bus = Gio.DBusConnection.new_for_address_sync(address, flags, None, None)
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        children = bus.call_sync("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root",
                                 "org.a11y.atspi.Accessible", "GetChildren", None, GLib.VariantType("(a(so))"),
                                 Gio.DBusCallFlags.NONE, 5000, None).unpack()[0]
        for name, path in children:
            got = bus.call_sync(name, path, "org.freedesktop.DBus.Properties", "Get",
                                GLib.Variant("(ss)", ("org.a11y.atspi.Accessible", "Name")),
                                GLib.VariantType("(v)"), Gio.DBusCallFlags.NONE, 5000, None).unpack()[0]
            if got == app:
                return name
        time.sleep(0.1)
    return None


def pad(data, to):
    return data + b"\0" * (-len(data) % to)


def method_call(serial, destination, path, interface, member):
    fields = b""
    for code, signature, value in ((1, b"o", path), (2, b"s", interface), (3, b"s", member), (6, b"s", destination)):
        encoded = value.encode()
        field = struct.pack("<B", code) + struct.pack("<B", 1) + signature + b"\0"
        field = pad(field, 4) + struct.pack("<I", len(encoded)) + encoded + b"\0"
        fields = pad(fields, 8) + field
    header = b"l\1\0\1" + struct.pack("<III", 0, serial, len(fields)) + fields
    return pad(header, 8)


def main(argv):
    app, count, seconds = argv[1], int(argv[2]), float(argv[3])
    address = bus_address()
    name = application_name(address, app)
    if name is None:
        print("no application named %r" % app)
        return 1
    path = dict(part.split("=", 1) for part in address.split(":", 1)[1].split(","))
    raw = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    # A small receive buffer, so the answers back up at once.
    raw.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
    raw.connect(path["path"] if "path" in path else "\0" + path["abstract"])
    raw.sendall(b"\0AUTH EXTERNAL " + str(os.getuid()).encode().hex().encode() + b"\r\n")
    if not raw.recv(4096).startswith(b"OK"):
        print("not authenticated")
        return 1
    raw.sendall(b"BEGIN\r\n")
    raw.sendall(method_call(1, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "Hello"))
    call = [method_call(serial, name, "/org/a11y/atspi/accessible/root", "org.a11y.atspi.Accessible", "GetChildren")
            for serial in range(2, 2 + 64)]
    batch = b"".join(call)
    sent = 0
    while sent < count:
        raw.sendall(batch)
        sent += len(call)
    print("flooded %d" % sent, flush=True)
    time.sleep(seconds)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
