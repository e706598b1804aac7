#!/usr/bin/env python3
"""Builds the payroll templates: kyuyo.xlsx (the payroll list) and kyuyo_meisai.xlsx (the
pay statement in five layouts and the allowance statement in two styles and two
orientations). Called by make_templates.py; uses its workbook writer.

Tags and sheet names are what the program looks for; everything else here (positions,
widths, borders, the printed headings) is free to change. A tag that owns a block of
rows is drawn once at the block's first row; the program reaches the others by offsets,
so every block below draws exactly as many rows as the program fills on one page.
"""

import make_templates as mt

# Capacity of one page, as the program fills it.
LIST_ROWS = 37             # payroll list rows 0..36
LAND_LINES, PORT_LINES = 35, 22
LAND_SUMMARY, PORT_SUMMARY = 17, 12
LAND_KOJO, PORT_KOJO = 13, 12
NISSU_ROWS = 3
OLD_LAND_ROWS, OLD_PORT_ROWS = 35, 52      # older allowance statement rows
OLD_LAND_COLS, OLD_PORT_COLS = 10, 8       # allowance kinds the older style has room for
NEW_LAND_ROWS, NEW_PORT_ROWS = 36, 53      # newer style rows (lines and the total row)
NEW_LAND_COLS, NEW_PORT_COLS = 10, 8       # newer style columns (allowances and the total)
NEW_LAND_SPAN, NEW_PORT_SPAN = 14, 15      # sheet columns one newer-style column spans

THIN, HAIR, MED = "thin", "hair", "medium"


class Grid:
    """A sheet drawn by boxes: a box styles every cell of its range and merges it."""

    def __init__(self, book, name, landscape, margins, widths):
        self.book = book
        self.sheet = mt.Sheet(book, name, landscape, margins, widths)

    def height(self, row, points):
        self.sheet.heights[row] = points

    def box(self, r0, c0, r1=None, c1=None, value=None, **style):
        r1 = r0 if r1 is None else r1
        c1 = c0 if c1 is None else c1
        outer = style.pop("border", (THIN, THIN, THIN, THIN))
        for r in range(r0, r1 + 1):
            for c in range(c0, c1 + 1):
                sides = (outer[0] if c == c0 else None, outer[1] if c == c1 else None,
                         outer[2] if r == r0 else None, outer[3] if r == r1 else None)
                self.sheet.put(r, c, value if (r, c) == (r0, c0) else None,
                               self.book.style(border=sides if any(sides) else None, **style))
        if (r0, c0) != (r1, c1):
            self.sheet.merges.append("%s%d:%s%d" % (mt.column_name(c0), r0 + 1, mt.column_name(c1), r1 + 1))

    def text(self, r, c, value, **style):
        self.sheet.put(r, c, value, self.book.style(**style))


HEAD = dict(bold=True, fill="D9E1F2", h="center")
MONEY = dict(h="right", numfmt="#,##0", shrink=True)
HOURS = dict(h="right", numfmt="#,##0.00", shrink=True)
# in the lines a zero stays blank, as the amounts written as text do
LINE_MONEY = dict(h="right", numfmt="#,##0;-#,##0;", shrink=True)
LINE_HOURS = dict(h="right", numfmt="#,##0.00;-#,##0.00;", shrink=True)
TIME = dict(h="center", numfmt="h:mm")
DATE = dict(h="center", numfmt="m/d")
TEXT = dict(h="left", shrink=True)


def body_border(i, count, left=THIN, right=THIN):
    """Borders of the i-th of `count` body rows: hair lines between, the block framed."""
    return (left, right, HAIR if i else THIN, THIN if i == count - 1 else HAIR)


# ---- the payroll list

def payroll_list():
    book = mt.Book(font_size=9)
    columns = [  # heading, tag, width (half-width characters), style
        ("支給日", "**KYUYO_DATE", 13, dict(h="center", numfmt="yyyy/mm/dd")),
        ("給与No", "**KYUYO_NO", 10, dict(h="center", shrink=True)),
        ("コード", "**SYAIN_CD", 7, dict(h="center", shrink=True)),
        ("隊員", "**SYAIN_NAME", 16, TEXT),
        ("計算方法", "**KIHON_HOU", 8, dict(h="center", shrink=True)),
        ("支給区分", "**SHIKYU_KUBUN", 8, dict(h="center", shrink=True)),
        ("自", "**S_DATE", 13, dict(h="center", numfmt="yyyy/mm/dd")),
        ("至", "**E_DATE", 13, dict(h="center", numfmt="yyyy/mm/dd")),
        ("日数", "**SYUKKIN_DAY", 5, dict(h="right", numfmt="#,##0")),
        ("課税合計", "**KAZEI_KEI", 11, MONEY),
        ("非課税", "**HIKAZEI_KEI", 10, MONEY),
        ("総支給額", "**SHIKYU_KEI", 11, MONEY),
        ("控除", "**KOJO_KEI", 10, MONEY),
        ("差引金額", "**SASHIHIKI_KEI", 11, MONEY),
        ("覚書", "**BIKOU2", 13, TEXT),
    ]
    g = Grid(book, "給与一覧表", True, (10, 10, 12, 10), [c[2] for c in columns])
    last = len(columns) - 1
    g.height(0, 24)
    g.box(0, 0, 0, last, "給与一覧表", size=14, bold=True, h="center", border=(None, None, None, None))
    g.height(1, 15)
    g.box(1, 0, 1, last, "**DATE", size=10, h="right", border=(None, None, None, None))
    g.height(2, 18)
    for c, (heading, _tag, _w, _s) in enumerate(columns):
        g.box(2, c, value=heading, border=(MED if c == 0 else THIN, MED if c == last else THIN, MED, MED), **HEAD)
    for i in range(LIST_ROWS):
        r = 3 + i
        g.height(r, 12.5)
        for c, (_h, tag, _w, style) in enumerate(columns):
            sides = body_border(i, LIST_ROWS, MED if c == 0 else THIN, MED if c == last else THIN)
            if i == LIST_ROWS - 1:
                sides = sides[:3] + (MED,)
            g.box(r, c, value=tag if i == 0 else None, border=sides, **style)
    mt.save(book, "kyuyo.xlsx")


# ---- the pay statement

def page_header(g, last, right0, title):
    """Title, month, number, issue date, guard and company: rows 0..2."""
    g.height(0, 22)
    g.box(0, 0, 0, right0 - 1, title, size=16, bold=True, h="center", border=(None, None, None, MED))
    g.box(0, right0, 0, last, "**KYUYO_NO", size=10, h="right", border=(None, None, None, None))
    g.height(1, 16)
    g.box(1, 0, 1, right0 - 1, "**K_YM", size=11, h="center", border=(None, None, None, None))
    g.box(1, right0, 1, last, "**HAKKO_DATE", size=10, h="right", border=(None, None, None, None))
    g.height(2, 20)


def guard_and_company(g, name_c1, last, kaisya_c0):
    g.box(2, 0, 2, name_c1 - 1, "**SYAIN", size=13, bold=True, h="left", shrink=True,
          border=(None, None, None, THIN))
    g.box(2, name_c1, 2, name_c1, "様", size=12, h="left", border=(None, None, None, THIN))
    g.box(2, kaisya_c0, 2, last, "**KAISYA", size=11, h="right", shrink=True, border=(None, None, None, None))


def totals_row(g, r, pairs):
    """Label row r and value row r + 1 of the totals block; pairs: (c0, c1, label, tag)."""
    g.height(r, 13)
    g.height(r + 1, 18)
    for c0, c1, label, tag in pairs:
        g.box(r, c0, r, c1, label, **HEAD)
        g.box(r + 1, c0, r + 1, c1, tag, size=11, bold=tag in ("**TOTAL", "**SHIKYU"), **(HOURS if tag == "**JIKAN" else MONEY))


def block(g, r, heading, columns, rows, inline=False):
    """A titled block of `rows` rows below the column heads at row r: columns (c0, c1,
    heading, tag, style). The title stands above the heads, or (inline) in the first head."""
    for i, (c0, c1, title, _tag, _style) in enumerate(columns):
        g.box(r, c0, r, c1, heading if inline and i == 0 else title, **HEAD)
    first, last = columns[0][0], columns[-1][1]
    if heading and not inline:
        g.box(r - 1, first, r - 1, last, heading, bold=True, h="left", border=(None, None, None, None))
    for i in range(rows):
        for c0, c1, _title, tag, style in columns:
            g.box(r + 1 + i, c0, r + 1 + i, c1, tag if i == 0 else None,
                  border=body_border(i, rows), **style)


LAND_WIDTHS = [10, 38, 10, 7, 7, 7, 8, 12, 11, 11, 12, 2, 24, 6, 12]


def landscape_statement(book, name, with_break):
    widths = list(LAND_WIDTHS)
    if with_break:
        widths[1] -= 7  # the break column takes its room from the site
    else:
        widths[5] = 0.01  # no break column: an invisible sliver keeps the positions
    g = Grid(book, name, True, (8, 8, 8, 8), widths)
    last, right0 = len(widths) - 1, 12
    page_header(g, last, right0, "勤務実績明細書")
    guard_and_company(g, 5, last, 8)
    totals_row(g, 3, [(0, 1, "実働時間", "**JIKAN"), (2, 4, "課税支給額", "**KAZEI"), (5, 7, "非課税支給額", "**HIKAZEI"),
                      (8, 8, "総支給額", "**TOTAL"), (9, 9, "控除合計", "**K_KIN_TOTAL"), (10, 10, "差引支給額", "**SHIKYU")])
    g.box(3, right0, 3, last, "備考", **HEAD)
    g.box(4, right0, 4, last, "**BIKOU", size=8, h="left", v="top", wrap=True, shrink=False)
    g.height(5, 4)
    # the lines: headings at row 6, lines from row 7
    heads = [("日付", "**DATE", DATE), ("勤務場所", "**GENBA", TEXT), ("区分", "**KUBUN", dict(h="center", shrink=True)),
             ("上番", "**JOBAN", TIME), ("下番", "**GEBAN", TIME), ("休憩", "**KYUKEI", LINE_HOURS),
             ("時間外", "**GAI_JIKAN", LINE_HOURS), ("基本給", "**KIHON_KIN", LINE_MONEY), ("割増", "**WARIMASHI_KIN", dict(h="right", shrink=True)),
             ("手当", "**TEATE_KIN", dict(h="right", shrink=True)), ("合計", "**KIN", dict(h="right", shrink=True))]
    if not with_break:
        heads[5] = ("", None, {})
    g.height(6, 16)
    for c, (title, _tag, _style) in enumerate(heads):
        g.box(6, c, value=title, **HEAD)
    for i in range(LAND_LINES):
        g.height(7 + i, 12)
        for c, (_title, tag, style) in enumerate(heads):
            g.box(7 + i, c, value=tag if i == 0 else None, border=body_border(i, LAND_LINES), **style)
    total = 7 + LAND_LINES
    g.height(total, 15)
    g.box(total, 0, total, 5, "**GOKEI_NAME", bold=True, h="center", border=(THIN, THIN, MED, MED))
    for c, tag, style in [(6, "**SUM_GAI_JIKAN", HOURS), (7, "**SUM_KIHON_KIN", MONEY), (8, "**SUM_WARIMASHI_KIN", MONEY),
                          (9, "**SUM_TEATE_KIN", MONEY), (10, "**SUM_KIN", MONEY)]:
        g.box(total, c, value=tag, bold=True, border=(THIN, THIN, MED, MED), **style)
    # the right column beside the lines: day counts, pay items and allowances, deductions
    block(g, 6, "日数", [(12, 12, "区分", "**NISSU_KUBUN", dict(h="left", shrink=True)),
                        (13, 13, "日数", "**NISSU", dict(h="right", numfmt="#,##0.0#")),
                        (14, 14, "単位", "**NISSU_TANI", dict(h="center", shrink=True))], NISSU_ROWS, inline=True)
    r = 6 + 1 + NISSU_ROWS
    block(g, r, "支給内訳", [(12, 12, "項目", "**SUMMARY", TEXT), (13, 13, "回数", "**T_SU", dict(h="right", numfmt="#,##0")),
                          (14, 14, "金額", "**S_KIN", MONEY)], LAND_SUMMARY, inline=True)
    r += 1 + LAND_SUMMARY
    block(g, r, "控除内訳", [(12, 13, "項目", "**KOJO", TEXT), (14, 14, "金額", "**K_KIN", MONEY)], LAND_KOJO, inline=True)
    assert r + LAND_KOJO == total - 1, "the right column ends with the lines"


PORT_WIDTHS = [9, 10, 7, 7, 7, 11, 10, 10, 10, 10, 10, 12]


def portrait_statement(book, name, with_break, split_allowances):
    g = Grid(book, name, False, (8, 8, 8, 8), PORT_WIDTHS)
    last = len(PORT_WIDTHS) - 1
    page_header(g, last, 8, "勤務実績明細書")
    guard_and_company(g, 5, last, 7)
    g.height(3, 22)
    g.box(3, 0, 3, 0, "備考", **HEAD)
    g.box(3, 1, 3, last, "**BIKOU", size=8, h="left", v="top", wrap=True)
    g.height(4, 4)
    # the lines: two heading rows (hours above amounts), two rows a line
    allowance = [(9, 9, "手当", "", "**IN_TEATE_KIN"), (10, 10, "手当(外)", "", "**TEATE_KIN")] if split_allowances \
        else [(9, 10, "手当", "", "**TEATE_KIN")]
    pairs = [(5, 5, "時間内", "**KIHON_JIKAN", "**KIHON_KIN"), (6, 6, "時間外", "**GAI_JIKAN", "**GAI_KIN"),
             (7, 7, "深夜", "**SHINYA_JIKAN", "**SHINYA_KIN"), (8, 8, "休日", "**KYUJITSU_JIKAN", "**KYUJITSU_KIN")] \
        + allowance + [(11, 11, "合計", "**JIKAN_KEI", "**KIN")]
    g.height(5, 13)
    g.height(6, 13)
    g.box(5, 0, 6, 0, "日付", **HEAD)
    g.box(5, 1, 5, 4, "勤務場所", **HEAD)
    for c, title in [(1, "区分"), (2, "上番"), (3, "下番"), (4, "休憩" if with_break else "")]:
        g.box(6, c, value=title, **HEAD)
    for c0, c1, title, _hours, _amount in pairs:
        g.box(5, c0, 6, c1, title, **HEAD)
    for i in range(PORT_LINES):
        top, bottom = 7 + 2 * i, 8 + 2 * i
        g.height(top, 10.5)
        g.height(bottom, 10.5)
        first = i == 0
        line_border = (THIN, THIN, THIN, THIN)
        g.box(top, 0, bottom, 0, "**DATE" if first else None, border=line_border, **DATE)
        g.box(top, 1, top, 4, "**GENBA" if first else None, border=(THIN, THIN, THIN, None), size=8, **TEXT)
        g.box(bottom, 1, value="**KUBUN" if first else None, border=(THIN, None, None, THIN), size=8, h="center", shrink=True)
        g.box(bottom, 2, value="**JOBAN" if first else None, border=(None, None, None, THIN), size=8, **TIME)
        g.box(bottom, 3, value="**GEBAN" if first else None, border=(None, None, None, THIN), size=8, **TIME)
        g.box(bottom, 4, value="**KYUKEI" if first and with_break else None, border=(None, THIN, None, THIN), size=8,
              **LINE_HOURS)
        for c0, c1, _title, hours, amount in pairs:
            g.box(top, c0, top, c1, hours if first and hours else None, border=(THIN, THIN, THIN, None), size=8,
                  **LINE_HOURS)
            g.box(bottom, c0, bottom, c1, amount if first else None, border=(THIN, THIN, None, THIN),
                  size=8, **LINE_MONEY)
    total = 7 + 2 * PORT_LINES
    g.height(total, 12)
    g.height(total + 1, 12)
    g.box(total, 0, total + 1, 4, "**GOKEI_NAME", bold=True, h="center", border=(THIN, THIN, MED, MED))
    sums = {5: ("**SUM_KIHON_JIKAN", "**SUM_KIHON_KIN"), 6: ("**SUM_GAI_JIKAN", "**SUM_GAI_KIN"),
            7: ("**SUM_SHINYA_JIKAN", "**SUM_SHINYA_KIN"), 8: ("**SUM_KYUJITSU_JIKAN", "**SUM_KYUJITSU_KIN"),
            11: ("**SUM_JIKAN", "**SUM_KIN")}
    for c0, c1, _title, _hours, _amount in pairs:
        hours, amount = sums.get(c0, (None, None))
        if c0 in (9, 10):
            amount = "**SUM_IN_TEATE_KIN" if split_allowances and c0 == 9 else "**SUM_TEATE_KIN"
        g.box(total, c0, total, c1, hours, border=(THIN, THIN, MED, None), bold=True, size=8, **HOURS)
        g.box(total + 1, c0, total + 1, c1, amount, border=(THIN, THIN, None, MED), bold=True, size=8, **MONEY)
    # below: pay items and allowances, deductions, totals and day counts
    r = total + 3
    g.height(r - 1, 14)
    block(g, r, "支給内訳", [(0, 2, "項目", "**SUMMARY", TEXT), (3, 3, "回数", "**T_SU", dict(h="right", numfmt="#,##0")),
                          (4, 5, "金額", "**S_KIN", MONEY)], PORT_SUMMARY)
    block(g, r, "控除内訳", [(6, 7, "項目", "**KOJO", TEXT), (8, 8, "金額", "**K_KIN", MONEY)], PORT_KOJO)
    g.box(r - 1, 9, r - 1, last, "合計", bold=True, h="left", border=(None, None, None, None))
    for i, (label, tag) in enumerate([("実働時間", "**JIKAN"), ("課税支給額", "**KAZEI"), ("非課税支給額", "**HIKAZEI"),
                                      ("総支給額", "**TOTAL"), ("控除合計", "**K_KIN_TOTAL"), ("差引支給額", "**SHIKYU")]):
        g.box(r + i, 9, r + i, 9, label, size=8, **HEAD)
        g.box(r + i, 10, r + i, 11, tag, bold=tag in ("**TOTAL", "**SHIKYU"), **(HOURS if tag == "**JIKAN" else MONEY))
    block(g, r + 8, "日数", [(9, 9, "区分", "**NISSU_KUBUN", dict(h="left", shrink=True)),
                            (10, 10, "日数", "**NISSU", dict(h="right", numfmt="#,##0.0#")),
                            (11, 11, "単位", "**NISSU_TANI", dict(h="center", shrink=True))], NISSU_ROWS)
    for i in range(PORT_SUMMARY + 1):
        g.height(r + i, 12)


# ---- the allowance statements

def allowance_header(g, last, right0):
    page_header(g, last, right0, "手当明細書")
    guard_and_company(g, 3, last, right0 - 2)
    g.height(3, 6)


def old_allowances(book, name, landscape):
    cols, rows = (OLD_LAND_COLS, OLD_LAND_ROWS) if landscape else (OLD_PORT_COLS, OLD_PORT_ROWS)
    lead = [10, 40] if landscape else [12]
    each = 12 if landscape else 12
    g = Grid(book, name, landscape, (8, 8, 8, 8), lead + [each] * cols)
    last = len(lead) + cols - 1
    allowance_header(g, last, last - 2)
    g.height(4, 24)
    g.box(4, 0, value="日付", **HEAD)
    if landscape:
        g.box(4, 1, value="勤務場所", **HEAD)
    first = len(lead)
    for n in range(cols):
        g.box(4, first + n, value="**T_NAME%d" % n, wrap=True, shrink=False, **dict(HEAD, h="center"))
    for i in range(rows):
        g.height(5 + i, 12.5 if landscape else 13)
        g.box(5 + i, 0, value="**DATE" if i == 0 else None, border=body_border(i, rows), **DATE)
        if landscape:
            g.box(5 + i, 1, value="**GENBA" if i == 0 else None, border=body_border(i, rows), **TEXT)
        for n in range(cols):
            g.box(5 + i, first + n, value="**TEATE%d" % n if i == 0 else None, border=body_border(i, rows), **MONEY)
    total = 5 + rows
    g.height(total, 15)
    g.box(total, 0, total, first - 1, "計", bold=True, h="center", border=(THIN, THIN, MED, MED))
    for n in range(cols):
        g.box(total, first + n, value="**SUM_TEATE%d" % n, bold=True, border=(THIN, THIN, MED, MED), **MONEY)


def new_allowances(book, name, landscape):
    cols, rows, span = (NEW_LAND_COLS, NEW_LAND_ROWS, NEW_LAND_SPAN) if landscape else \
        (NEW_PORT_COLS, NEW_PORT_ROWS, NEW_PORT_SPAN)
    lead = [10, 38] if landscape else [12]
    each = 12.5 if landscape else 12  # half-width characters of one allowance column
    g = Grid(book, name, landscape, (8, 8, 8, 8), lead + [each / span] * (cols * span))
    last = len(lead) + cols * span - 1
    allowance_header(g, last, last - 3 * span)
    first = len(lead)
    g.height(4, 24)
    g.box(4, 0, value="日付", **HEAD)
    if landscape:
        g.box(4, 1, value="勤務場所", **HEAD)
    for n in range(cols):
        c0 = first + n * span
        g.box(4, c0, 4, c0 + span - 1, "**T_NAME" if n == 0 else None, wrap=True, shrink=False, **HEAD)
    for i in range(rows):
        g.height(5 + i, 12.2 if landscape else 12.6)
        g.box(5 + i, 0, value="**DATE" if i == 0 else None, border=body_border(i, rows), **DATE)
        if landscape:
            g.box(5 + i, 1, value="**GENBA" if i == 0 else None, border=body_border(i, rows), **TEXT)
        for n in range(cols):
            c0 = first + n * span
            g.box(5 + i, c0, 5 + i, c0 + span - 1, "**TEATE" if i == 0 and n == 0 else None,
                  border=body_border(i, rows), **MONEY)


def statements():
    book = mt.Book(font_size=9)
    landscape_statement(book, "勤務実績明細書", False)
    landscape_statement(book, "勤務実績明細書・休憩有", True)
    portrait_statement(book, "勤務実績明細書・縦", False, False)
    portrait_statement(book, "勤務実績明細書・縦・休憩有", True, False)
    portrait_statement(book, "勤務実績明細書・縦・手当別", False, True)
    old_allowances(book, "手当明細書", True)
    new_allowances(book, "手当明細書2", True)
    old_allowances(book, "手当明細書・縦", False)
    new_allowances(book, "手当明細書2・縦", False)
    mt.save(book, "kyuyo_meisai.xlsx")


def build():
    payroll_list()
    statements()


if __name__ == "__main__":
    build()
