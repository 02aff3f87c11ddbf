#!/usr/bin/env python3
"""Lists, over AT-SPI, every control of Scrivlet's main window and editor window that a screen
reader would announce without a name. Run through unnamed_controls.sh, which gives it a display
and an accessibility bus; exits 1 when a control has no name.

    unnamed_controls.py <program> [--all] [--screenshots <prefix>]

--all lists every control with its role and name, not only the unnamed ones; --screenshots saves
the screen with each window open as <prefix>-main.png and <prefix>-editor.png (ImageMagick).
"""
import os
import subprocess
import sys
import time

import pyatspi

# Containers that only lay the window out (panels, bands, a sheet's page stack) and the header's
# decorative picture: a screen reader passes them without a word.
LAYOUT_ROLES = {pyatspi.ROLE_FILLER, pyatspi.ROLE_PANEL, pyatspi.ROLE_FRAME, pyatspi.ROLE_LAYERED_PANE,
                pyatspi.ROLE_IMAGE}


def wait_for(find, what, seconds=30):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        found = find()
        if found:
            return found
        time.sleep(0.25)
    sys.exit(f"unnamed_controls: {what} did not appear over AT-SPI within {seconds} s")


def application(pid):
    # With the GTK platform theme, GTK registers the process too: the Qt one holds the windows.
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        try:
            if app is not None and app.get_process_id() == pid and app.childCount > 0:
                return app
        except Exception:  # an application going away while we look
            continue
    return None


def showing_frames(app):
    frames = []
    for child in app:
        # Every top-level window the program keeps open is one it shows. The runtime's windows are
        # plain widgets, which Qt presents as fillers named by their titles rather than frames.
        if child is not None:
            frames.append(child)
    return frames


def controls(node, path=()):
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is None:
            continue
        here = path + (f"{child.getRoleName()}[{index}]",)
        yield child, here
        yield from controls(child, here)


def find_named(window, role, name):
    for control, _ in controls(window):
        if control.getRole() == role and control.name == name:
            return control
    return None


def press(control):
    action = control.queryAction()
    for index in range(action.nActions):
        if action.getName(index) in ("Press", "press", "click"):
            action.doAction(index)
            return
    action.doAction(0)


def report(window, show_all):
    unnamed = 0
    print(f"== {window.name!r}")
    for control, path in controls(window):
        if control.getRole() in LAYOUT_ROLES:
            continue
        # A control the window hides (the other tabs' views) is still in the tree; it is listed too.
        # A label's name is its text: an empty status mark has nothing to say.
        name = control.name
        if control.getRole() == pyatspi.ROLE_LABEL and not name:
            continue
        if not name:
            unnamed += 1
        if show_all or not name:
            state = "" if name else "   <-- no name"
            print(f"  {control.getRoleName():<14} {name!r:<40} {'/'.join(path)}{state}")
    print(f"   {unnamed} control(s) without a name")
    return unnamed


def screenshot(prefix, name):
    if prefix:
        time.sleep(1)  # let the window finish drawing
        subprocess.run(["import", "-window", "root", "-trim", "+repage", f"{prefix}-{name}.png"], check=True)


def main():
    program = sys.argv[1]
    show_all = "--all" in sys.argv[2:]
    prefix = sys.argv[sys.argv.index("--screenshots") + 1] if "--screenshots" in sys.argv else None
    env = dict(os.environ, QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    process = subprocess.Popen([program], env=env)
    try:
        app = wait_for(lambda: application(process.pid), "the program")
        main_window = wait_for(lambda: showing_frames(app), "the main window")[0]
        unnamed = report(main_window, show_all)
        screenshot(prefix, "main")

        edit = find_named(main_window, pyatspi.ROLE_PUSH_BUTTON, "Edit")
        if edit is None:
            sys.exit("unnamed_controls: no button named Edit in the main window")
        press(edit)
        editor = wait_for(lambda: [f for f in showing_frames(app) if f.name != main_window.name], "the editor window")[0]
        unnamed += report(editor, show_all)
        screenshot(prefix, "editor")

        # How the toolbar's toggle buttons are presented: Qt 6.4's bridge has no toggle-button role
        # and exports no "checkable" state, so a toggle is a push button that is checked and
        # pressed while it is on (never a check box).
        print("== toggle buttons of the editor's toolbar")
        toggles = ("Left", "Center", "Right", "Justify", "Bullets and numbering", "Bold", "Italic", "Underline")
        for control, _ in controls(editor):
            if control.name in toggles:
                on = control.getState().contains(pyatspi.STATE_CHECKED)
                print(f"  {control.getRoleName():<14} {control.name!r:<28} {'on (checked, pressed)' if on else 'off'}")
        return 1 if unnamed else 0
    finally:
        process.terminate()
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()


if __name__ == "__main__":
    sys.exit(main())
