#!/usr/bin/env bash
# Kills the command line with SIGKILL while it writes a document, many times at varying
# moments, and checks what is left under the document's name: the earlier file byte for
# byte, or (when the run got there first) a whole new one. Never a partial file; a folder of
# one PDF per document gets the whole set or none of it.
#
#   scripts/fault-kill-documents.sh [--db FILE] [--rounds N]
#
# Without --db the sample company is created in a temporary folder and July 2013 is
# aggregated (invoices for every closing day and pay statements; the CSV runs only when the
# database has its items chosen);
# with --db the database given is used as it is (its July 2013 documents are written).
# Needs the built tamarack-cli ($TAMARACK_BUILD_DIR, default build/) and python3.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${TAMARACK_BUILD_DIR:-$ROOT/build}
CLI=$BUILD/app/tamarack-cli
ROUNDS=12
DB=
while [ $# -gt 0 ]; do
    case $1 in
    --db) DB=$2; shift 2 ;;
    --rounds) ROUNDS=$2; shift 2 ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
    esac
done

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export FIREBIRD_LOCK=${FIREBIRD_LOCK:-$WORK/lock}
mkdir -p "$FIREBIRD_LOCK"

if [ -z "$DB" ]; then
    DB=$WORK/sample.fdb
    "$CLI" --db "$DB" init --sample >/dev/null
    for day in 末日 20 15 25 10; do
        "$CLI" --db "$DB" invoices batch --year 2013 --month 7 --closing-day "$day" --man-days --materials >/dev/null
    done
    "$CLI" --db "$DB" payroll batch --year 2013 --month 7 --work-records --monthly-allowances --deductions >/dev/null
fi

# A document is whole when its own reader would take it.
whole() {
    case $1 in
    *.pdf) tail -c 1024 "$1" | grep -q '%%EOF' ;;
    *.xlsx) python3 -m zipfile -t "$1" >/dev/null 2>&1 ;;
    *.csv) [ -s "$1" ] ;;
    esac
}

failures=0
run_case() { # name out-file cli-arguments...
    local name=$1 out=$2
    shift 2
    local killed=0 finished=0 left=0
    # One whole run first: a command that cannot write this document at all is skipped.
    if ! "$CLI" --db "$DB" --yes "$@" --out "$out" >/dev/null 2>"$WORK/err"; then
        echo "$name: skipped ($(head -1 "$WORK/err"))"
        return
    fi
    whole "$out" || { echo "FAULT $name: an uninterrupted run wrote no whole file" >&2; failures=$((failures + 1)); }
    for round in $(seq 1 "$ROUNDS"); do
        printf 'earlier %s\n' "$round" >"$out"
        cp "$out" "$WORK/earlier"
        "$CLI" --db "$DB" --yes "$@" --out "$out" >/dev/null 2>&1 &
        local pid=$!
        # Wait for the temporary file (or the end), then a little more, then kill.
        for _ in $(seq 1 2000); do
            compgen -G "$out.*" >/dev/null && break
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.001
        done
        sleep "0.0$((RANDOM % 10))$((RANDOM % 10))"
        kill -KILL "$pid" 2>/dev/null || true
        local status=0
        wait "$pid" 2>/dev/null || status=$?
        if [ "$status" -eq 137 ]; then killed=$((killed + 1)); else finished=$((finished + 1)); fi
        if cmp -s "$out" "$WORK/earlier"; then
            : # the earlier file, untouched
        elif whole "$out"; then
            : # the new file, whole
        else
            echo "FAULT $name round $round: $(basename "$out") is neither the earlier file nor whole" >&2
            failures=$((failures + 1))
        fi
        for t in "$out".*; do
            [ -e "$t" ] || continue
            left=$((left + 1))
            rm -rf "$t"
        done
    done
    echo "$name: $ROUNDS rounds, $killed killed while running, $finished finished first, $left temporary files left behind by kills"
}

# One PDF per invoice into a folder: after a kill the folder holds what it held before, or
# that and the whole set; never part of the set. Odd rounds write a new folder, even rounds
# one that already holds a file of its own.
run_folder() { # name cli-arguments...
    local name=$1 dir=$WORK/folder killed=0 finished=0 left=0
    shift
    rm -rf "$dir"
    local started
    started=$(date +%s%N)
    if ! "$CLI" --db "$DB" "$@" --out "$dir" >/dev/null 2>"$WORK/err"; then
        echo "$name: skipped ($(head -1 "$WORK/err"))"
        return
    fi
    # Kills fall anywhere in a whole run's time, its last moments (the set moving in) included.
    local run_ms=$((($(date +%s%N) - started) / 1000000 + 50))
    local whole_set
    whole_set=$(cd "$dir" && ls)
    for round in $(seq 1 "$ROUNDS"); do
        rm -rf "$dir"
        if [ $((round % 2)) -eq 0 ]; then
            mkdir "$dir"
            echo earlier >"$dir/earlier.txt"
        fi
        "$CLI" --db "$DB" "$@" --out "$dir" >/dev/null 2>&1 &
        local pid=$!
        local wait_ms=$(((RANDOM * 32768 + RANDOM) % run_ms))
        sleep "$((wait_ms / 1000)).$(printf '%03d' $((wait_ms % 1000)))"
        kill -KILL "$pid" 2>/dev/null || true
        local status=0
        wait "$pid" 2>/dev/null || status=$?
        if [ "$status" -eq 137 ]; then killed=$((killed + 1)); else finished=$((finished + 1)); fi
        local pdfs=""
        [ -d "$dir" ] && pdfs=$(cd "$dir" && ls | grep -v '^earlier.txt$' || true)
        if [ -n "$pdfs" ] && [ "$pdfs" != "$whole_set" ]; then
            echo "FAULT $name round $round: the folder holds part of the set ($(echo "$pdfs" | wc -l) of $(echo "$whole_set" | wc -l))" >&2
            failures=$((failures + 1))
        fi
        for f in "$dir"/*.pdf; do
            [ -e "$f" ] || continue
            whole "$f" || { echo "FAULT $name round $round: $(basename "$f") is not whole" >&2; failures=$((failures + 1)); }
        done
        if [ $((round % 2)) -eq 0 ] && ! grep -qx earlier "$dir/earlier.txt" 2>/dev/null; then
            echo "FAULT $name round $round: the folder's own file is gone" >&2
            failures=$((failures + 1))
        fi
        for t in "$WORK"/.folder.part-*; do
            [ -e "$t" ] || continue
            left=$((left + 1))
            rm -rf "$t"
        done
    done
    echo "$name: $ROUNDS rounds, $killed killed while running, $finished finished first, $left unfinished sets left beside the folder by kills"
}

run_folder "invoices, one PDF each" report invoices --year 2013 --month 7
run_folder "payslips, one PDF each" report payslips --year 2013 --month 7
run_case "invoices PDF" "$WORK/month.pdf" report invoices --year 2013 --month 7
run_case "invoices xlsx" "$WORK/month.xlsx" report invoices --year 2013 --month 7
run_case "payslips PDF" "$WORK/pay.pdf" report payslips --year 2013 --month 7
run_case "payslips xlsx" "$WORK/pay.xlsx" report payslips --year 2013 --month 7
run_case "payroll CSV" "$WORK/pay.csv" payroll csv --year 2013 --month 7

if [ "$failures" -gt 0 ]; then
    echo "$failures partial files under a document's name" >&2
    exit 1
fi
echo "no partial file under any document's name"
