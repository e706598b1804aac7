#!/usr/bin/env bash
# Installs what a Debian 12 machine needs to build, run and test Tamarack.
# A second run finds everything in place and returns at once.
set -euo pipefail

PACKAGES=(
    # toolchain
    build-essential cmake ninja-build ccache pkg-config
    # Qt 6 (Widgets, PrintSupport, Test) and its own Japanese texts (file dialogs, standard buttons)
    qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-translations-l10n
    # Firebird: client library and headers, embedded engine, tools, and the server for the TCP tests
    firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils firebird3.0-server
    # text, spreadsheets, fonts for printed documents
    libicu-dev libquazip1-qt6-dev libxlsxwriter-dev libqpdf-dev fonts-ipaexfont-gothic fonts-ipaexfont-mincho fonts-ocr-b
    # windows under a virtual display, screenshots, PDF pages
    xvfb xauth imagemagick poppler-utils
    # a window manager under the virtual display, for the window-frame tests
    openbox
    # opens exported and filled workbooks in the tests
    libreoffice-calc-nogui
)

missing=()
for pkg in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q '^install ok installed$'; then
        missing+=("$pkg")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "setup: all packages are installed"
    exit 0
fi

SUDO=()
if [ "$(id -u)" -ne 0 ]; then
    SUDO=(sudo)
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive

# The server package would start a system-wide Firebird on port 3050 during the install, which
# collides with the private test server. Forbid service starts for the duration of the install.
POLICY=/usr/sbin/policy-rc.d
own_policy=0
if [ ! -e "$POLICY" ]; then
    printf '#!/bin/sh\nexit 101\n' | "${SUDO[@]}" tee "$POLICY" >/dev/null
    "${SUDO[@]}" chmod 0755 "$POLICY"
    own_policy=1
fi
remove_policy() {
    if [ "$own_policy" -eq 1 ]; then
        "${SUDO[@]}" rm -f "$POLICY"
    fi
}
trap remove_policy EXIT

"${SUDO[@]}" apt-get update
"${SUDO[@]}" apt-get install -y --no-install-recommends \
    -o Dpkg::Options::=--force-confdef -o Dpkg::Options::=--force-confold "${missing[@]}"

# The system service stays off: tests start their own server (scripts/firebird-test-server.sh).
if printf '%s\n' "${missing[@]}" | grep -qx firebird3.0-server; then
    if [ -d /run/systemd/system ]; then
        "${SUDO[@]}" systemctl disable --now firebird3.0.service >/dev/null 2>&1 || true
    else
        "${SUDO[@]}" /etc/init.d/firebird3.0 stop >/dev/null 2>&1 || true
        "${SUDO[@]}" update-rc.d firebird3.0 disable >/dev/null 2>&1 || true
    fi
fi

echo "setup: done"
