#!/usr/bin/python3
"""Reads an iCalendar file with python3-icalendar, a reader that is not libical, and prints every event's
properties as JSON for the test to compare with the plans that were written. Exits 1 when the file does
not parse or a property in it could not be read."""

import json
import sys

from icalendar import Calendar


def text(value):
    return str(value)


def event_of(component):
    event = {"PROPERTIES": sorted(component.keys()), "X": {}, "ALARMS": []}
    for name in ("UID", "SUMMARY", "DESCRIPTION"):
        if name in component:
            event[name] = text(component[name])
    start = component.decoded("DTSTART")
    event["DTSTART"] = start.isoformat()
    event["FLOATING"] = getattr(start, "tzinfo", None) is None and "TZID" not in component["DTSTART"].params
    component.decoded("DTSTAMP")
    if "RRULE" in component:
        event["RRULE"] = {key: [text(item) for item in values] for key, values in component["RRULE"].items()}
    for name in component.keys():
        if name.startswith("X-"):
            event["X"][name] = text(component[name])
    for alarm in component.walk("VALARM"):
        event["ALARMS"].append({
            "ACTION": text(alarm["ACTION"]),
            "TRIGGER": alarm.decoded("TRIGGER").total_seconds(),
            "DESCRIPTION": text(alarm["DESCRIPTION"]),
        })
    return event


def main(path):
    with open(path, "rb") as stream:
        calendar = Calendar.from_ical(stream.read())
    errors = []
    for component in calendar.walk():
        errors.extend("%s: %s" % (component.name, error) for error in getattr(component, "errors", []))
    if errors:
        print("\n".join(errors), file=sys.stderr)
        return 1
    out = {
        "VERSION": text(calendar["VERSION"]),
        "PRODID": text(calendar["PRODID"]),
        "EVENTS": [event_of(component) for component in calendar.walk("VEVENT")],
    }
    print(json.dumps(out, ensure_ascii=False))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
