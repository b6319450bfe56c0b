#!/usr/bin/python3
# a11y_listener.py: a screen reader's listening, for bench/run.sh: registers for
# the events a reader registers for (Orca's list) on the accessibility bus of
# AT_SPI_BUS_ADDRESS and, as a reader does, asks each event's source for its
# role and name. Prints "listening" once registered; runs until killed.
import sys

import pyatspi

EVENTS = [
    "focus:", "object:property-change:accessible-name", "object:property-change:accessible-description",
    "object:text-caret-moved", "object:text-changed:delete", "object:text-changed:insert",
    "object:active-descendant-changed", "object:children-changed:add", "object:children-changed:remove",
    "object:state-changed:active", "object:state-changed:busy", "object:state-changed:focused",
    "object:state-changed:showing", "object:state-changed:checked", "object:state-changed:pressed",
    "object:state-changed:indeterminate", "object:state-changed:expanded", "object:state-changed:selected",
    "object:state-changed:sensitive", "object:text-attributes-changed", "object:text-selection-changed",
    "object:selection-changed", "object:property-change:accessible-value", "object:value-changed",
    "object:column-reordered", "object:row-reordered", "window:activate", "window:deactivate", "window:create",
    "window:destroy",
]


def on_event(event):
    source = event.source
    if source is not None:
        source.getRole()
        source.name


def main():
    for kind in EVENTS:
        pyatspi.Registry.registerEventListener(on_event, kind)
    print("listening", flush=True)
    pyatspi.Registry.start()
    return 0


if __name__ == "__main__":
    sys.exit(main())
