#!/usr/bin/env python3
"""Finds the entry named NAME in the desktop menu MENU as a menu built by the
XDG menu rules shows it (only what is not hidden and whose TryExec is found on
the PATH), and prints the submenu it is in, its icon name and
the file the icon theme gives for that name at 48 pixels.
Usage: find-in-menu.py MENU NAME"""
import sys

import xdg.IconTheme
import xdg.Menu


def entries(menu, path):
    for entry in menu.getEntries():
        if isinstance(entry, xdg.Menu.Menu):
            yield from entries(entry, path + [entry.getName()])
        elif isinstance(entry, xdg.Menu.MenuEntry):
            yield path, entry.DesktopEntry


menu_file, name = sys.argv[1:]
found = [(path, entry) for path, entry in entries(xdg.Menu.parse(menu_file), []) if entry.getName() == name]
for path, entry in found:
    icon = entry.getIcon()
    print("/".join(path), icon, xdg.IconTheme.getIconPath(icon, 48, "hicolor"))
sys.exit(0 if found else 1)
