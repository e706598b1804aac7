#!/usr/bin/env bash
# Regenerates the manual's screenshots (manual/images) from the windows themselves, under a
# virtual display. Needs a built tree (scripts/build.sh); run after a window changes.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${TAMARACK_BUILD_DIR:-$ROOT/build}
OUT=$ROOT/manual/images
mkdir -p "$OUT"
ninja -C "$BUILD" shell_screenshots
lock=$(mktemp -d)
trap 'rm -rf "$lock"' EXIT
FIREBIRD_LOCK=$lock xvfb-run -a -s "-screen 0 1280x1024x24" "$BUILD/tests/shell/shell_screenshots" "$OUT"
# The customer and site windows over the sample data, under the manual's names.
ninja -C "$BUILD" show_custsite
shots=$(mktemp -d)
FIREBIRD_LOCK=$lock xvfb-run -a -s "-screen 0 1366x768x24" "$BUILD/tests/masters/show_custsite" "$shots" >/dev/null
for pair in F_custmor:custmor_list F_custmor_sql:custmor_sql F_custmor_sub:custmor_editor \
            F_custmor_sub_seikyu:custmor_seikyu F_cust_list:cust_list F_genba:genba_list F_genba_sql:genba_sql \
            F_genba_list:genba_list_picker; do
    cp "$shots/${pair%%:*}.png" "$OUT/${pair##*:}.png"
done
rm -rf "$shots"
# The invoice windows over the sample data.
ninja -C "$BUILD" show_invoices
shots=$(mktemp -d)
FIREBIRD_LOCK=$lock xvfb-run -a -s "-screen 0 1366x768x24" "$BUILD/tests/billing/show_invoices" "$shots" >/dev/null
for pair in F_seikyu:seikyu_list F_seikyu_ikkatsu:seikyu_ikkatsu F_seikyu_insert_filled:seikyu_insert \
            F_seikyu_sub:seikyu_editor F_seikyu_sub_ninku:seikyu_ninku F_seikyu_sub_buzai_menu:seikyu_buzai_menu F_seikyu_p_option:seikyu_p_option \
            F_seikyu_search_sql:seikyu_sql; do
    cp "$shots/${pair%%:*}.png" "$OUT/${pair##*:}.png"
done
rm -rf "$shots"
# The payroll windows over the sample data.
ninja -C "$BUILD" show_payroll
shots=$(mktemp -d)
FIREBIRD_LOCK=$lock xvfb-run -a -s "-screen 0 1366x768x24" "$BUILD/tests/payroll/show_payroll" "$shots" >/dev/null
for name in payroll-list payroll-batch-dialog payroll-csv-items payroll-search payroll-insert-guard \
            payroll-editor-totals payroll-editor-details payroll-line-dialog payroll-print-select; do
    cp "$shots/$name.png" "$OUT/${name//-/_}.png"
done
rm -rf "$shots"
# The work-record entry window and its sheet as printed (the first page).
ninja -C "$BUILD" show_work_records
shots=$(mktemp -d)
FIREBIRD_LOCK=$lock QT_QPA_PLATFORM=offscreen "$BUILD/tests/work_records/show_work_records" "$shots" >/dev/null 2>&1
pdftoppm -r 110 -png -f 1 -l 1 -singlefile "$shots/sheet_meisai_1_both.pdf" "$OUT/jisseki_sheet"
cp "$shots/jisseki_keisan_utiwake.png" "$OUT/keisan_utiwake.png"
cp "$shots/jisseki_genba_sub_1_both.png" "$OUT/jisseki_entry.png"
rm -rf "$shots"
# Placement rules: the site, qualification and guard editors, the marked entry window, the check table.
ninja -C "$BUILD" show_masters show_employees
shots=$(mktemp -d)
FIREBIRD_LOCK=$lock xvfb-run -a -s "-screen 0 1600x1200x24" "$BUILD/tests/masters/show_masters" "$shots" >/dev/null
cp "$shots/F_genba_sub.png" "$OUT/haichi_genba_editor.png"
cp "$shots/F_shikaku_sub.png" "$OUT/haichi_shikaku.png"
FIREBIRD_LOCK=$lock xvfb-run -a -s "-screen 0 1600x1200x24" "$BUILD/tests/masters/show_employees" "$shots" >/dev/null
cp "$shots/F_syain_sub.png" "$OUT/haichi_syain.png"
FIREBIRD_LOCK=$lock xvfb-run -a -s "-screen 0 1600x1200x24" "$BUILD/tests/work_records/show_work_records" "$shots" >/dev/null 2>&1
cp "$shots/jisseki_placement.png" "$OUT/haichi_entry.png"
pdftoppm -r 110 -png -f 1 -l 1 -singlefile "$shots/haichi.pdf" "$OUT/haichi_report"
rm -rf "$shots"
# The 電子帳簿 window over the issued example invoices, its history, print menu and list preview, and the reason prompt.
ninja -C "$BUILD" show_archive
shots=$(mktemp -d)
FIREBIRD_LOCK=$lock xvfb-run -a -s "-screen 0 1366x768x24" "$BUILD/tests/archive/show_archive" "$shots" >/dev/null
for pair in F_denshi_chobo:denshi_chobo F_denshi_chobo_rireki:denshi_chobo_rireki F_riyu:riyu \
    F_denshi_chobo_print:denshi_chobo_print F_preview_vb:denshi_chobo_ichiran; do
    cp "$shots/${pair%%:*}.png" "$OUT/${pair##*:}.png"
done
rm -rf "$shots"
echo "screenshots: $(ls "$OUT" | wc -l) files in $OUT"
