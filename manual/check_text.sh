#!/usr/bin/env bash
# The manual's text layer gives back the text printed: kanji, not the look-alike radicals
# the fonts also map (pdftotext is what search and copy see).
set -euo pipefail
text=$(pdftotext "$1" -)
export LC_ALL=C.UTF-8
for word in 一覧 使い方 画面 大きさ 項目; do
    grep -q "$word" <<<"$text" || { echo "missing: $word"; exit 1; }
done
if grep -P '[\x{2E80}-\x{2FDF}]' <<<"$text"; then
    echo "radicals in the text layer"
    exit 1
fi
