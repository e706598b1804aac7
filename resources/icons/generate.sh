#!/usr/bin/env bash
# Regenerates the action icons from the Breeze icon theme (Debian: breeze-icon-theme, LGPL-3)
# and the program's own icon. PNG because Qt reads them without its SVG module; 32 px and
# 64 px so the tool bars stay sharp on high-density screens. Run by hand after a change of
# the table; the PNGs are committed.
set -euo pipefail
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
THEME=${BREEZE:-/usr/share/icons/breeze}

# resource name  Breeze icon
ICONS=(
    work-records       view-calendar-day
    invoices           view-financial-list
    payroll            wallet-open
    customers          view-pim-contacts
    sites              mark-location
    materials          tools
    guards             system-users
    allowances         view-financial-category-income
    deductions         view-financial-category-expense
    qualifications     view-certificate
    company            go-home
    billing-kinds      tag
    pay-kinds          tag-people
    refresh            view-refresh
    settings           configure
    backup             document-save-all
    restore            document-revert
    delete-data        trash-empty
    postal-update      postalcode
    manual             help-contents
    exit               application-exit
    new                document-new
    edit               document-edit
    delete             edit-delete
    excel              x-office-spreadsheet
    text-export        document-export
    print              document-print-preview
    close              window-close
)

find_svg() {
    local name=$1
    # The monochrome action style first, so the set looks like one set.
    for area in actions places status mimetypes; do
        for size in 22 24 32 16; do
            local f="$THEME/$area/$size/$name.svg"
            if [ -f "$f" ]; then echo "$f"; return; fi
        done
    done
    echo "missing icon $name" >&2
    exit 1
}

for ((i = 0; i < ${#ICONS[@]}; i += 2)); do
    out=${ICONS[i]}
    svg=$(find_svg "${ICONS[i + 1]}")
    rsvg-convert -w 32 -h 32 "$svg" -o "$HERE/$out.png"
    rsvg-convert -w 64 -h 64 "$svg" -o "$HERE/$out@2x.png"
done
rsvg-convert -w 256 -h 256 "$HERE/tamarack.svg" -o "$HERE/tamarack.png"
