#!/usr/bin/python3
# atspi_reader.py: a screen reader's view of a program, through libatspi
# (pyatspi), for the window tests. Commands:
#   tree APP                      the application's tree, one object a line:
#                                 depth, role, name, states, extents, action, text
#   do APP ROLE NAME              performs the first action of the first showing
#                                 object with that role and name; prints the result
#   events SECONDS EVENT...       prints the events of those kinds for a while
#   wait APP ROLE NAME SECONDS    waits until such a showing object exists
#   selected APP ROLE NAME        the names of the selected children (Selection interface)
#   at APP X Y                    the role and name of the object under a desktop point,
#                                 asked of the application's first frame
#   text APP ROLE NAME            its text, caret and selections: 'TEXT' caret N [START-END ...]
#   settext APP ROLE NAME TEXT    EditableText's SetTextContents; prints the result
#   select APP ROLE NAME START END  Text's SetSelection of its one selection; prints the result
#   value APP ROLE NAME [NEW]     Value's current, lowest, highest and step; with NEW,
#                                 sets the current value first and prints "set" or the error
import sys
import time

import pyatspi


def find_app(name, seconds=10):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == name:
                return app
        time.sleep(0.1)
    return None


def states_of(obj):
    names = []
    states = obj.getState()
    for state, label in ((pyatspi.STATE_SHOWING, "showing"), (pyatspi.STATE_FOCUSED, "focused"),
                         (pyatspi.STATE_SELECTED, "selected"), (pyatspi.STATE_ACTIVE, "active"),
                         (pyatspi.STATE_ENABLED, "enabled"), (pyatspi.STATE_EXPANDED, "expanded"),
                         (pyatspi.STATE_MODAL, "modal")):
        if states.contains(state):
            names.append(label)
    return ",".join(names)


def describe(obj, depth):
    parts = ["%d" % depth, obj.getRoleName(), repr(obj.name), states_of(obj)]
    try:
        ext = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        parts.append("%d,%d,%d,%d" % (ext.x, ext.y, ext.width, ext.height))
    except NotImplementedError:
        parts.append("-")
    try:
        action = obj.queryAction()
        parts.append("%s[%s]" % (action.getName(0), action.getKeyBinding(0)))
    except NotImplementedError:
        parts.append("-")
    try:
        text = obj.queryText()
        parts.append(repr(text.getText(0, -1)))
    except NotImplementedError:
        parts.append("-")
    try:
        table = obj.queryTable()
        parts.append("table %dx%d" % (table.nRows, table.nColumns))
    except NotImplementedError:
        pass
    for relation in obj.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            label = relation.getTarget(0)
            parts.append("labelled by %s %r" % (label.getRoleName(), label.name))
    return " | ".join(parts)


def walk(obj, depth, out):
    out.append(describe(obj, depth))
    for i in range(obj.childCount):
        child = obj.getChildAtIndex(i)
        if child is not None:
            walk(child, depth + 1, out)


def find(obj, role, name):
    if obj.getRoleName() == role and obj.name == name and obj.getState().contains(pyatspi.STATE_SHOWING):
        return obj
    for i in range(obj.childCount):
        child = obj.getChildAtIndex(i)
        if child is not None:
            found = find(child, role, name)
            if found is not None:
                return found
    return None


def main(argv):
    command = argv[1]
    if command == "tree":
        app = find_app(argv[2])
        if app is None:
            print("no application named %r" % argv[2])
            return 1
        out = []
        walk(app, 0, out)
        print("\n".join(out))
        return 0
    if command in ("do", "wait"):
        seconds = float(argv[5]) if command == "wait" else 5
        deadline = time.monotonic() + seconds
        while True:
            app = find_app(argv[2])
            obj = find(app, argv[3], argv[4]) if app is not None else None
            if obj is not None or time.monotonic() >= deadline:
                break
            time.sleep(0.1)
        if obj is None:
            print("no showing %s %r" % (argv[3], argv[4]))
            return 1
        if command == "do":
            print("done" if obj.queryAction().doAction(0) else "refused")
        else:
            print("found")
        return 0
    if command == "selected":
        app = find_app(argv[2])
        obj = find(app, argv[3], argv[4]) if app is not None else None
        if obj is None:
            print("no showing %s %r" % (argv[3], argv[4]))
            return 1
        selection = obj.querySelection()
        print(",".join(selection.getSelectedChild(i).name for i in range(selection.nSelectedChildren)))
        return 0
    if command in ("text", "settext", "select", "value"):
        app = find_app(argv[2])
        obj = find(app, argv[3], argv[4]) if app is not None else None
        if obj is None:
            print("no showing %s %r" % (argv[3], argv[4]))
            return 1
        if command == "settext":
            print("done" if obj.queryEditableText().setTextContents(argv[5]) else "refused")
            return 0
        if command == "select":
            print("done" if obj.queryText().setSelection(0, int(argv[5]), int(argv[6])) else "refused")
            return 0
        if command == "text":
            text = obj.queryText()
            spans = ["%d-%d" % text.getSelection(i) for i in range(text.getNSelections())]
            print(" ".join(["%r caret %d" % (text.getText(0, -1), text.caretOffset)] + spans))
            return 0
        value = obj.queryValue()
        if len(argv) > 5:
            try:
                value.currentValue = float(argv[5])
                print("set")
            except Exception as error:  # the D-Bus error a refused value brings
                print("error %s" % type(error).__name__)
            return 0
        print("%g %g %g %g" % (value.currentValue, value.minimumValue, value.maximumValue, value.minimumIncrement))
        return 0
    if command == "at":
        app = find_app(argv[2])
        frame = app.getChildAtIndex(0) if app is not None and app.childCount > 0 else None
        if frame is None:
            print("no frame")
            return 1
        found = frame.queryComponent().getAccessibleAtPoint(int(argv[3]), int(argv[4]), pyatspi.DESKTOP_COORDS)
        print("%s | %r" % (found.getRoleName(), found.name) if found is not None else "nothing")
        return 0
    if command == "events":
        seconds = float(argv[2])

        def on_event(event):
            source = event.source
            print("%s | %s | %r | %d | %r" % (event.type, source.getRoleName() if source else "-",
                                               source.name if source else "", event.detail1, event.any_data),
                  flush=True)

        for kind in argv[3:]:
            pyatspi.Registry.registerEventListener(on_event, kind)
        print("listening", flush=True)
        start = time.monotonic()
        while time.monotonic() - start < seconds:
            pyatspi.Registry.pumpQueuedEvents()
            from gi.repository import GLib
            GLib.MainContext.default().iteration(False)
            time.sleep(0.02)
        return 0
    print("unknown command %r" % command)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
