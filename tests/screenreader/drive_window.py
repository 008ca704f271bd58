#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Works the running window as a learner with a screen reader does, through
AT-SPI only: chooses the first book in the book list with the keyboard,
waits for the focus in the typing pane, checks that the covered reference
pane is neither showing nor readable, and types the given line key by key.

Usage: drive_window.py LINE. Exits 1 (with the reason) when a step fails.
"""
import sys
import time

import pyatspi

TIMEOUT = 30


def wait_for(what, find):
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        found = find()
        if found is not None:
            return found
        time.sleep(0.2)
    sys.exit(f"drive_window: no {what} after {TIMEOUT} s")


def window_application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and any(frame.name.startswith("Frasorio") for frame in app):
            return app
    return None


def control(app, role, name):
    return pyatspi.findDescendant(app, lambda node: node is not None and node.getRole() == role and node.name == name)


def focused(node):
    return node.getState().contains(pyatspi.STATE_FOCUSED) or None


TAB, DOWN = 0xFF09, 0xFF54  # X key symbols


def press(keysym):
    pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)


def check_reference_pane_hidden(app):
    """The reference text lies under the scrambled text: not showing, no text."""
    reference = control(app, pyatspi.ROLE_TEXT, "TESTO ORIGINALE")
    if reference is None:
        sys.exit("drive_window: no reference pane")
    if reference.getState().contains(pyatspi.STATE_SHOWING):
        sys.exit("drive_window: the covered reference pane reports showing")
    try:
        reference.queryText()
    except NotImplementedError:
        return
    sys.exit("drive_window: the covered reference pane gives its text")


def main():
    line = sys.argv[1]
    app = wait_for("window on the accessibility bus", window_application)
    # As a learner does: from the exit button, which has the focus at start,
    # Tab to the book list (the chapter field is still disabled), and Down
    # chooses the first book.
    exit_button = wait_for("exit button", lambda: control(app, pyatspi.ROLE_PUSH_BUTTON, "ESCI"))
    wait_for("focus on the exit button", lambda: focused(exit_button))
    books = control(app, pyatspi.ROLE_LIST, "TESTI")
    press(TAB)
    wait_for("focus in the book list", lambda: focused(books))
    press(DOWN)
    typing = wait_for("typing pane", lambda: control(app, pyatspi.ROLE_TEXT, "INTERPRETAZIONE"))
    wait_for("focus in the typing pane", lambda: focused(typing))
    check_reference_pane_hidden(app)
    # Give the screen reader time to take the focus change in.
    time.sleep(2)
    for character in line:
        pyatspi.Registry.generateKeyboardEvent(0, character, pyatspi.KEY_STRING)
        time.sleep(0.1)
    time.sleep(3)


if __name__ == "__main__":
    main()
