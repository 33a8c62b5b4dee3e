#!/usr/bin/env bash
# Makes apt-get source work: adds deb-src lines for the suites that apt already uses, when none
# are there. Debian's sources are the only place the browser build's libraries come from.
set -euo pipefail

if apt-get source --print-uris --only-source sqlite3 >/dev/null 2>&1; then
  exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "apt has no 'deb-src' lines: add them to its sources (as root), then try again." >&2
  exit 1
fi

# The deb822 sources (Debian 12 on) are copied with their Types turned to deb-src; a one-line
# sources.list gets a deb-src line beside each deb line.
added=0
for f in /etc/apt/sources.list.d/*.sources; do
  [ -e "$f" ] || continue
  case "$f" in */restaurant-deb-src.sources) continue ;; esac
  if grep -q '^Types:.*\bdeb\b' "$f"; then
    sed -e 's/^Types:.*/Types: deb-src/' "$f" >>/etc/apt/sources.list.d/restaurant-deb-src.sources
    echo >>/etc/apt/sources.list.d/restaurant-deb-src.sources
    added=1
  fi
done
if [ -f /etc/apt/sources.list ] && grep -q '^deb ' /etc/apt/sources.list; then
  grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' >/etc/apt/sources.list.d/restaurant-deb-src.list
  added=1
fi
if [ "$added" -eq 0 ]; then
  echo "apt has no Debian sources to add deb-src lines for." >&2
  exit 1
fi
echo "Added deb-src lines to apt's sources." >&2
apt-get update -qq
