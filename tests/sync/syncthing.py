#!/usr/bin/env python3
"""Syncthing for the sync suite: keys and configuration of one instance, and its REST calls.

    syncthing.py configure HOME      keys and config.xml in HOME: loopback only, no discovery, relays,
                                     NAT, usage reporting or upgrades; prints "DEVICE_ID API_KEY"
    syncthing.py ports LOG SECONDS   waits for the instance to listen; prints "SYNC_PORT API_PORT"
    syncthing.py pair API KEY ID ADDRESS   makes the device ID at ADDRESS known to the instance at API
    syncthing.py connected API KEY ID SECONDS   waits until the instance is connected to device ID
"""
import json
import re
import subprocess
import sys
import time
import urllib.request
import xml.etree.ElementTree as ET


def configure(home):
    subprocess.run(["syncthing", "generate", "--home=" + home, "--no-default-folder"], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    path = home + "/config.xml"
    tree = ET.parse(path)
    root = tree.getroot()
    options = root.find("options")
    # Port 0: the system picks a free one, which the log names (several runs may go on at once).
    for name, value in [("listenAddress", "tcp://127.0.0.1:0"), ("globalAnnounceEnabled", "false"),
                        ("localAnnounceEnabled", "false"), ("relaysEnabled", "false"), ("natEnabled", "false"),
                        ("urAccepted", "-1"), ("startBrowser", "false"), ("autoUpgradeIntervalH", "0"),
                        ("crashReportingEnabled", "false"), ("restartOnWakeup", "false")]:
        element = options.find(name)
        if element is None:
            element = ET.SubElement(options, name)
        element.text = value
    gui = root.find("gui")
    gui.find("address").text = "127.0.0.1:0"
    tree.write(path)
    print(root.find("device").get("id"), gui.find("apikey").text)


def ports(log, seconds):
    patterns = [r"TCP listener \(127\.0\.0\.1:(\d+)\) starting", r"API listening on 127\.0\.0\.1:(\d+)"]
    until = time.monotonic() + float(seconds)
    while True:
        with open(log, encoding="utf-8", errors="replace") as f:
            text = f.read()
        found = [re.search(p, text) for p in patterns]
        if all(found):
            print(*(m.group(1) for m in found))
            return
        if time.monotonic() > until:
            sys.exit("syncthing did not start listening; its log:\n" + text)
        time.sleep(0.1)


def call(api, key, method, path, body=None):
    data = None if body is None else json.dumps(body).encode()
    request = urllib.request.Request("http://127.0.0.1:%s%s" % (api, path), data=data, method=method,
                                     headers={"X-API-Key": key, "Content-Type": "application/json"})
    with urllib.request.urlopen(request, timeout=30) as response:
        text = response.read()
    return json.loads(text) if text.strip() else None


def pair(api, key, device, address):
    call(api, key, "PUT", "/rest/config/devices/" + device,
         {"deviceID": device, "name": device[:7], "addresses": [address]})


def connected(api, key, device, seconds):
    until = time.monotonic() + float(seconds)
    while True:
        state = call(api, key, "GET", "/rest/system/connections")["connections"].get(device, {})
        if state.get("connected"):
            return
        if time.monotonic() > until:
            sys.exit("the two syncthing instances did not connect")
        time.sleep(0.2)


if __name__ == "__main__":
    commands = {"configure": configure, "ports": ports, "pair": pair, "connected": connected}
    if len(sys.argv) < 2 or sys.argv[1] not in commands:
        sys.exit(__doc__)
    commands[sys.argv[1]](*sys.argv[2:])
