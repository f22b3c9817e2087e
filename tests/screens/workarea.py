#!/usr/bin/env python3
"""Publishes a work area on an X screen, as a desktop's panel does through its window manager:
the root window's _NET_WORKAREA (x, y, width, height), which Wine reads when its display starts.

    workarea.py DISPLAY X Y WIDTH HEIGHT        (DISPLAY such as :5.2)
"""
import ctypes
import sys


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    display_name = sys.argv[1].encode()
    values = [int(v) for v in sys.argv[2:]]
    x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong,
                                    ctypes.c_int, ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(display_name)
    if not display:
        sys.exit(f"cannot open the display {sys.argv[1]}")
    root = x11.XDefaultRootWindow(display)
    atom = x11.XInternAtom(display, b"_NET_WORKAREA", 0)
    xa_cardinal = 6
    prop_mode_replace = 0
    data = (ctypes.c_long * 4)(*values)  # format 32 takes C longs
    x11.XChangeProperty(display, root, atom, xa_cardinal, 32, prop_mode_replace, data, 4)
    x11.XCloseDisplay(display)  # flushes the request


if __name__ == "__main__":
    main()
