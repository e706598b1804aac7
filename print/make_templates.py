#!/usr/bin/env python3
"""Builds the templates of this folder: the master lists (custmor.xlsx, genba.xlsx, syain.xlsx), the
invoice list (seikyu.xlsx) and the invoice (seikyusyo.xlsx, seikyusyo_hi.xlsx with a non-taxable line),
the payroll ones (kyuyo.xlsx, kyuyo_meisai.xlsx) and the month's check of qualified guards on duty
(haichi.xlsx), and the lists of kept documents and their history (denshi_chobo.xlsx).

Run it from anywhere: python3 print/make_templates.py (every template), or with --payroll for the
payroll templates alone.
Only the standard library is used. The files are byte-identical from run to run, so a
changed template shows up as a changed file.

A template is an ordinary workbook: each sheet is one page layout, named as the
document it prints. Cells whose whole text is "**NAME" are tags: the program finds
them, writes the values there (rows below a tag are reached by row offsets) and
leaves the other cells as they are. The 38 body rows of a list page are drawn here
with their borders; only the first carries the tags.
"""

import os
import zipfile
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))

GOTHIC = "IPAexGothic"
# Column widths count the default font's digit "0", which in IPAex Gothic is 0.63 em
# wide. The widths below are given in half-width characters (0.5 em), as one lays out
# Japanese text, and converted here.
DIGIT_EM = 0.63
BODY_ROWS = 38  # rows 0..37 of a page


def attr(text):
    return escape(str(text), {'"': "&quot;"})


class Book:
    """Styles shared by the sheets of one workbook, each stored once."""

    def __init__(self, font_size):
        self.fonts = []
        self.fills = ['<fill><patternFill patternType="none"/></fill>',
                      '<fill><patternFill patternType="gray125"/></fill>']
        self.borders = []
        self.numfmts = []
        self.xfs = []
        self.sheets = []
        self.font_size = font_size
        self.style()  # the default style: index 0

    @staticmethod
    def _index(pool, item):
        if item not in pool:
            pool.append(item)
        return pool.index(item)

    def style(self, size=None, bold=False, fill=None, border=None, h=None, v="center",
              wrap=False, shrink=False, numfmt=None):
        size = size or self.font_size
        font = ('<font>%s<sz val="%g"/><color rgb="FF000000"/><name val="%s"/>'
                '<family val="3"/><charset val="128"/></font>') % ("<b/>" if bold else "", size, GOTHIC)
        font_id = self._index(self.fonts, font)
        fill_id = 0
        if fill:
            fill_id = self._index(self.fills, '<fill><patternFill patternType="solid"><fgColor rgb="FF%s"/>'
                                              '<bgColor indexed="64"/></patternFill></fill>' % fill)
        sides = border or (None, None, None, None)
        border_xml = "<border>"
        for tag, line in zip(("left", "right", "top", "bottom"), sides):
            border_xml += '<%s style="%s"><color rgb="FF000000"/></%s>' % (tag, line, tag) if line else "<%s/>" % tag
        border_xml += "<diagonal/></border>"
        border_id = self._index(self.borders, border_xml)
        fmt_id = 0
        if numfmt:
            fmt_id = 164 + self._index(self.numfmts, numfmt)
        align = ""
        if h or v or wrap or shrink:
            align = "<alignment%s%s%s%s/>" % (
                ' horizontal="%s"' % h if h else "", ' vertical="%s"' % v if v else "",
                ' wrapText="1"' if wrap else "", ' shrinkToFit="1"' if shrink else "")
        xf = ('<xf numFmtId="%d" fontId="%d" fillId="%d" borderId="%d" xfId="0"%s%s%s%s%s>%s</xf>'
              % (fmt_id, font_id, fill_id, border_id,
                 ' applyNumberFormat="1"' if fmt_id else "", ' applyFont="1"' if font_id else "",
                 ' applyFill="1"' if fill_id else "", ' applyBorder="1"' if border_id else "",
                 ' applyAlignment="1"' if align else "", align))
        return self._index(self.xfs, xf)

    def styles_xml(self):
        out = ['<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
               '<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">']
        if self.numfmts:
            out.append('<numFmts count="%d">' % len(self.numfmts))
            for i, code in enumerate(self.numfmts):
                out.append('<numFmt numFmtId="%d" formatCode="%s"/>' % (164 + i, attr(code)))
            out.append("</numFmts>")
        for name, pool in (("fonts", self.fonts), ("fills", self.fills), ("borders", self.borders)):
            out.append('<%s count="%d">%s</%s>' % (name, len(pool), "".join(pool), name))
        out.append('<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>')
        out.append('<cellXfs count="%d">%s</cellXfs>' % (len(self.xfs), "".join(self.xfs)))
        out.append('<cellStyles count="1"><cellStyle name="標準" xfId="0" builtinId="0"/></cellStyles>')
        out.append("</styleSheet>")
        return "".join(out)


class Sheet:
    def __init__(self, book, name, landscape, margins_mm, widths):
        self.book = book
        self.name = name
        self.landscape = landscape
        self.margins = margins_mm  # left, right, top, bottom
        self.widths = widths       # characters, per column from A
        self.heights = {}
        self.cells = {}
        self.merges = []
        book.sheets.append(self)

    def put(self, row, col, value, style):
        self.cells[(row, col)] = (value, style)

    def last_row(self):
        return max(max(r for r, _ in self.cells), max(self.heights, default=0))

    def xml(self, selected):
        cols = "".join('<col min="%d" max="%d" width="%g" customWidth="1"/>' % (i + 1, i + 1, round(w * 0.5 / DIGIT_EM, 2))
                       for i, w in enumerate(self.widths))
        rows = []
        for r in range(self.last_row() + 1):
            cells = sorted((c, v) for (rr, c), v in self.cells.items() if rr == r)
            if not cells and r not in self.heights:
                continue
            ht = ' ht="%g" customHeight="1"' % self.heights[r] if r in self.heights else ""
            row = ['<row r="%d"%s>' % (r + 1, ht)]
            for c, (value, style) in cells:
                ref = column_name(c) + str(r + 1)
                if value is None:
                    row.append('<c r="%s" s="%d"/>' % (ref, style))
                else:
                    row.append('<c r="%s" s="%d" t="inlineStr"><is><t>%s</t></is></c>' % (ref, style, escape(value)))
            row.append("</row>")
            rows.append("".join(row))
        merges = ""
        if self.merges:
            merges = '<mergeCells count="%d">%s</mergeCells>' % (
                len(self.merges), "".join('<mergeCell ref="%s"/>' % m for m in self.merges))
        left, right, top, bottom = (m / 25.4 for m in self.margins)
        return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
                'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
                '<sheetViews><sheetView workbookViewId="0"%s showGridLines="0"/></sheetViews>'
                '<sheetFormatPr defaultRowHeight="12" customHeight="1"/><cols>%s</cols><sheetData>%s</sheetData>%s'
                '<printOptions horizontalCentered="1"/>'
                '<pageMargins left="%.4f" right="%.4f" top="%.4f" bottom="%.4f" header="0.1969" footer="0.1969"/>'
                '<pageSetup paperSize="9" scale="100" orientation="%s"/></worksheet>'
                % (' tabSelected="1"' if selected else "", cols, "".join(rows), merges,
                   left, right, top, bottom, "landscape" if self.landscape else "portrait"))

    def print_area(self):
        return "'%s'!$A$1:$%s$%d" % (self.name, column_name(len(self.widths) - 1), self.last_row() + 1)


def column_name(col):
    name = ""
    col += 1
    while col:
        col, rem = divmod(col - 1, 26)
        name = chr(65 + rem) + name
    return name


def save(book, file_name):
    sheets = book.sheets
    content = ['<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
               '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
               '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
               '<Default Extension="xml" ContentType="application/xml"/>'
               '<Override PartName="/xl/workbook.xml" '
               'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
               '<Override PartName="/xl/styles.xml" '
               'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>']
    for i in range(len(sheets)):
        content.append('<Override PartName="/xl/worksheets/sheet%d.xml" '
                       'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
                       % (i + 1))
    content.append("</Types>")
    workbook = ['<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
                'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
                '<bookViews><workbookView activeTab="0"/></bookViews><sheets>']
    rels = ['<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
            '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">']
    names = []
    for i, sheet in enumerate(sheets):
        workbook.append('<sheet name="%s" sheetId="%d" r:id="rId%d"/>' % (attr(sheet.name), i + 1, i + 1))
        rels.append('<Relationship Id="rId%d" '
                    'Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" '
                    'Target="worksheets/sheet%d.xml"/>' % (i + 1, i + 1))
        area = sheet.print_area()
        if area:
            names.append('<definedName name="_xlnm.Print_Area" localSheetId="%d">%s</definedName>'
                         % (i, escape(area)))
    workbook.append("</sheets>%s</workbook>" % ("<definedNames>%s</definedNames>" % "".join(names) if names else ""))
    rels.append('<Relationship Id="rId%d" '
                'Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" '
                'Target="styles.xml"/></Relationships>' % (len(sheets) + 1))
    parts = [
        ("[Content_Types].xml", "".join(content)),
        ("_rels/.rels", '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                        '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                        '<Relationship Id="rId1" '
                        'Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" '
                        'Target="xl/workbook.xml"/></Relationships>'),
        ("xl/workbook.xml", "".join(workbook)),
        ("xl/_rels/workbook.xml.rels", "".join(rels)),
        ("xl/styles.xml", book.styles_xml()),
    ]
    for i, sheet in enumerate(sheets):
        parts.append(("xl/worksheets/sheet%d.xml" % (i + 1), sheet.xml(i == 0)))
    path = os.path.join(HERE, file_name)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in parts:
            info = zipfile.ZipInfo(name, date_time=(1980, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            z.writestr(info, data.encode("utf-8"))
    print("wrote", path)


def list_sheet(book, name, landscape, columns, title=None, margins=(10, 10, 12, 10), row_height=12.5):
    """A list page: a title row, a heading row and 38 bordered body rows.

    columns: (heading, tag, width, kind) with kind "text", "shrink", "center", "date", "int", "money".
    A heading that starts with "**" is itself a tag (a heading the program writes).
    """
    sheet = Sheet(book, name, landscape, margins, [c[2] for c in columns])
    last = len(columns) - 1
    title_style = book.style(size=14, bold=True, h="center")
    sheet.heights[0] = 24
    sheet.heights[1] = 6
    sheet.put(0, 0, title or name, title_style)
    for c in range(1, last + 1):
        sheet.put(0, c, None, title_style)
    sheet.merges.append("A1:%s1" % column_name(last))
    head_row = 2
    sheet.heights[head_row] = 18
    for c, (heading, _tag, _width, _kind) in enumerate(columns):
        left = "medium" if c == 0 else "thin"
        right = "medium" if c == last else "thin"
        sheet.put(head_row, c, heading,
                  book.style(bold=True, fill="D9E1F2", border=(left, right, "medium", "medium"), h="center"))
    kinds = {
        "text": dict(h="left"),
        "shrink": dict(h="left", shrink=True),
        "center": dict(h="center", shrink=True),
        "date": dict(h="center", numfmt="yyyy/mm/dd"),
        "md": dict(h="center", numfmt="m/d"),
        "datetime": dict(h="center", numfmt="yyyy/mm/dd hh:mm"),
        "int": dict(h="right", numfmt="#,##0"),
        "money": dict(h="right", numfmt="#,##0"),
    }
    for i in range(BODY_ROWS):
        r = head_row + 1 + i
        sheet.heights[r] = row_height
        bottom = "medium" if i == BODY_ROWS - 1 else "hair"
        for c, (_heading, tag, _width, kind) in enumerate(columns):
            left = "medium" if c == 0 else "thin"
            right = "medium" if c == last else "thin"
            style = book.style(border=(left, right, "hair" if i else None, bottom), **kinds[kind])
            sheet.put(r, c, tag if i == 0 else None, style)
    return sheet


def customers():
    book = Book(font_size=9)
    list_sheet(book, "契約先一覧表", True, [
        ("コード", "**CUST_CD", 8, "center"),
        ("契約先名", "**CUST_NAME", 34, "shrink"),
        ("郵便番号", "**YUBIN", 9, "center"),
        ("住所", "**ADDRESS", 52, "shrink"),
        ("電話番号", "**TEL", 14, "shrink"),
        ("FAX番号", "**FAX", 14, "shrink"),
        ("締日", "**SHIMEBI", 6, "center"),
        ("備考", "**BIKOU", 30, "shrink"),
    ])
    save(book, "custmor.xlsx")


def sites():
    book = Book(font_size=9)
    list_sheet(book, "業務一覧表", True, [
        ("コード", "**GENBA_CD", 8, "center"),
        ("**GENBA_TITLE", "**GENBA_NAME", 34, "shrink"),
        ("契約先名", "**CUST_NAME", 30, "shrink"),
        ("特定", "**TOKUTEI_FLG", 6, "center"),
        ("開始日", "**S_DATE", 13, "date"),
        ("終了日", "**E_DATE", 13, "date"),
        ("業務区分", "**G_KUBUN_NAME", 27, "shrink"),
        ("契約状況", "**END_FLG", 11, "center"),
        ("備考", "**BIKOU", 21, "shrink"),
    ], title="**TITLE")
    save(book, "genba.xlsx")


def employees():
    book = Book(font_size=9)
    list_sheet(book, "隊員一覧表", True, [
        ("コード", "**SYAIN_CD", 8, "center"),
        ("氏名", "**SYAIN_NAME", 24, "shrink"),
        ("見習", "**MINARAI_FLG", 5, "center"),
        ("生年月日", "**BIRTH", 13, "date"),
        ("年齢", "**AGE", 5, "int"),
        ("性別", "**SEX", 5, "center"),
        ("雇用区分", "**KOYO_KUBUN", 10, "center"),
        ("給与計算", "**KIHON_HOU", 9, "center"),
        ("支給区分", "**SHIKYU_KUBUN", 9, "center"),
        ("月給", "**GEKKYU", 10, "money"),
        ("日給", "**NIKKYU", 9, "money"),
        ("時給", "**JIKYU", 8, "money"),
        ("入社日", "**NYUSYA", 13, "date"),
        ("退職日", "**TAISYA", 13, "date"),
        ("勤続年数", "**KINZOKU", 11, "center"),
    ])
    list_sheet(book, "隊員住所録", False, [
        ("コード", "**SYAIN_CD", 7, "center"),
        ("氏名", "**SYAIN_NAME", 15, "shrink"),
        ("入社日", "**NYUSYA", 13, "date"),
        ("退職日", "**TAISYA", 13, "date"),
        ("郵便番号", "**YUBIN", 9, "center"),
        ("住所", "**ADDRESS", 36, "shrink"),
        ("電話番号", "**TEL1", 13, "shrink"),
        ("携帯電話", "**TEL2", 13, "shrink"),
    ], margins=(8, 8, 12, 10), row_height=18)
    save(book, "syain.xlsx")


# ---- invoice documents: the invoice list, and the invoice with and without a non-taxable line


def archive_lists():
    book = Book(font_size=9)
    list_sheet(book, "電子帳簿一覧表", True, [
        ("種別", "**DOC_KIND", 9, "center"),
        ("取引年月日", "**DOC_DATE", 13, "date"),
        ("No", "**DOC_NO", 9, "center"),
        ("版", "**VERSION_NO", 4, "int"),
        ("取引先コード", "**PARTY_CD", 14, "center"),
        ("取引先", "**PARTY_NAME", 28, "shrink"),
        ("年", "**PERIOD_Y", 6, "center"),
        ("月", "**PERIOD_M", 4, "center"),
        ("金額（税込）", "**AMOUNT", 14, "money"),
        ("課税対象額", "**TAXABLE", 12, "money"),
        ("消費税額", "**TAX", 11, "money"),
        ("非課税額", "**NONTAXABLE", 10, "money"),
        ("発行日時", "**ISSUED_AT", 20, "datetime"),
        ("発行者", "**ISSUED_BY", 10, "shrink"),
    ])
    list_sheet(book, "電子帳簿履歴", True, [
        ("日時", "**SOUSA_AT", 20, "datetime"),
        ("種別", "**DOC_KIND", 9, "center"),
        ("No", "**DOC_NO", 10, "center"),
        ("操作", "**SOUSA", 10, "center"),
        ("理由", "**RIYU", 100, "shrink"),
        ("ユーザー", "**USER_NAME", 16, "shrink"),
    ])
    save(book, "denshi_chobo.xlsx")


def merged(sheet, row, c1, c2, value, style):
    """One value over columns c1..c2 of a row (every cell gets the style, for the borders)."""
    for c in range(c1, c2 + 1):
        sheet.put(row, c, value if c == c1 else None, style)
    if c2 > c1:
        sheet.merges.append("%s%d:%s%d" % (column_name(c1), row + 1, column_name(c2), row + 1))


def invoice_list():
    book = Book(font_size=9)
    columns = [
        ("請求日", "**SEIKYU_DATE", 14, "date"),
        ("請求No", "**SEIKYU_NO", 9, "center"),
        ("契約先名", "**CUST_NAME", 34, "shrink"),
        ("請求先", "**SEIKYUSAKI", 38, "shrink"),
        ("自社担当者", "**SEIKYU_TANTO", 12, "shrink"),
        ("自", "**S_DATE", 8, "md"),
        ("至", "**E_DATE", 8, "md"),
        ("請求金額", "**S_GOKEI", 14, "money"),
        ("覚書", "**BIKOU2", 34, "shrink"),
    ]
    sheet = list_sheet(book, "請求一覧表", True, columns)
    # The title leaves the last two columns to the billing month.
    last = len(columns) - 1
    sheet.merges[0] = "A1:%s1" % column_name(last - 2)
    date_style = book.style(size=11, h="right")
    merged(sheet, 0, last - 1, last, "**DATE", date_style)
    save(book, "seikyu.xlsx")


# Summary layouts: name -> (landscape, kind, body rows, row height). The body holds the
# rows 0..N of the program's capacity N; the non-taxable template keeps the same body and
# adds its two lines to the totals block, so a batch may print either kind of invoice
# into either template.
SUMMARY_FORMATS = [
    ("A4横", True, "plain", 15, 17),
    ("A4横　人数", True, "count", 15, 17),
    ("A4横　単価", True, "price", 15, 17),
    ("A4縦", False, "plain", 31, 14.5),
    ("A4縦　人数", False, "count", 31, 14.5),
    ("A4縦　単価", False, "price", 31, 14.5),
    ("A4縦・幅太", False, "plain", 18, 25),
    ("A4縦・幅太　人数", False, "count", 18, 25),
    ("A4縦・幅太　単価", False, "price", 18, 25),
]

# Detail layouts: name -> (landscape, body rows, rows per record, row height, columns).
# A column is (heading, tag, width, kind, row of the record); M11 is not printed.
_D_DATE = ("日付", "**M1", 8, "md", 0)
_D_NAME = ("品　名", "**M2", 34, "shrink", 0)
_D_START = ("開始", "**M3", 7, "time", 0)
_D_END = ("終了", "**M4", 7, "time", 0)
_D_IN = ("時間内", "**M5", 6, "hours", 0)
_D_OUT = ("時間外", "**M6", 6, "hours", 0)
_D_QTY = ("数量", "**M8", 6, "qty", 0)
_D_PRICE = ("単価", "**M9", 9, "money", 0)
_D_OUTKIN = ("時間外金額", "**M10", 10, "money", 0)
_D_KIN = ("金　額", "**M12", 12, "money", 0)
_D_NOTE = ("備　考", "**M13", 20, "shrink", 0)
DETAIL_FORMATS = [
    ("A4横", True, 32, 1, 12, [_D_DATE, _D_NAME, _D_START, _D_END, _D_OUT, _D_QTY, _D_PRICE, _D_OUTKIN, _D_KIN,
                               ("備　考", "**M13", 40, "shrink", 0)]),
    ("A4横　時間内", True, 32, 1, 12, [_D_DATE, _D_NAME, _D_START, _D_END, _D_IN, _D_OUT, _D_QTY, _D_PRICE, _D_OUTKIN,
                                      _D_KIN, ("備　考", "**M13", 34, "shrink", 0)]),
    ("A4縦", False, 38, 1, 14, [_D_DATE, ("品　名", "**M2", 36, "shrink", 0), _D_START, _D_END, _D_OUT, _D_QTY,
                                _D_PRICE, _D_OUTKIN, _D_KIN, ("備　考", "**M13", 16, "shrink", 0)]),
    ("A4縦　時間内", False, 38, 1, 14, [_D_DATE, ("品　名", "**M2", 30, "shrink", 0), _D_START, _D_END, _D_IN, _D_OUT,
                                      _D_QTY, _D_PRICE, _D_OUTKIN, _D_KIN, ("備　考", "**M13", 14, "shrink", 0)]),
    ("A4縦　時間内・休憩", False, 38, 1, 14, [_D_DATE, ("品　名", "**M2", 20, "shrink", 0), _D_START, _D_END,
                                           ("休憩", "**M7", 5, "hours", 0), _D_IN, _D_OUT, _D_QTY, _D_PRICE,
                                           _D_OUTKIN, _D_KIN, ("備　考", "**M13", 13, "shrink", 0)]),
    ("A4縦　時間外合計", False, 38, 1, 14, [_D_DATE, ("品　名", "**M2", 28, "shrink", 0), _D_START, _D_END, _D_OUT,
                                         ("時間外計", "**M7", 8, "hours", 0), _D_QTY, _D_PRICE, _D_OUTKIN, _D_KIN,
                                         ("備　考", "**M13", 12, "shrink", 0)]),
    # Two rows a record: the end under the start, overtime under regular hours, the
    # overtime amount under the unit price and the remark under the item name.
    ("A4縦　時間2段", False, 46, 2, 11.5, [_D_DATE, ("品　名", "**M2", 34, "shrink", 0),
                                         ("開始／終了", "**M3", 9, "time", 0), ("時間内／外", "**M5", 8, "hours", 0),
                                         _D_QTY, ("単価／時間外", "**M9", 12, "money", 0), _D_KIN,
                                         ("", "**M4", 0, "time", 1), ("", "**M6", 0, "hours", 1),
                                         ("", "**M10", 0, "money", 1), ("", "**M13", 0, "shrink", 1)]),
]

CELL_KINDS = {
    "text": dict(h="left"),
    "shrink": dict(h="left", shrink=True),
    "center": dict(h="center", shrink=True),
    "md": dict(h="center", numfmt="m/d"),
    "time": dict(h="center", numfmt="h:mm"),
    "hours": dict(h="right", numfmt="General;-General;"),
    "qty": dict(h="right", numfmt="General;-General;"),
    "money": dict(h="right", numfmt="#,##0;-#,##0;"),
    "price": dict(h="right", numfmt="General;-General;"),
}


def invoice_header(book, sheet, width, landscape, title, detail):
    """The header block of every invoice page; returns the first free row.

    width: the number of columns; the addressee takes the left part, the company the right.
    """
    split = (width * 11) // 20
    last = width - 1
    big = book.style(size=18, bold=True, h="center")
    plain = book.style(h="left")
    right = book.style(h="right")
    small = book.style(size=8, h="left")
    rows = [22, 14, 13, 13, 13, 16, 16, 13, 13, 15, 22, 11, 22]
    for r, h in enumerate(rows):
        sheet.heights[r] = h
    merged(sheet, 0, 0, last, title, big)
    merged(sheet, 1, 1, last - 1, "**S_YM", book.style(size=11, h="center"))
    sheet.put(1, last, "**SAIHAKKO_FLG", book.style(size=11, bold=True, h="right"))
    merged(sheet, 2, 0, split - 1, "**S_YUBIN", plain)
    merged(sheet, 2, split, last, "**SEIKYU_NO", right)
    merged(sheet, 3, 0, split - 1, "**S_ADDRESS", book.style(h="left", shrink=True))
    merged(sheet, 3, split, last, "**HAKKO_DATE", right)
    addressee = book.style(size=13, h="left", v="center", wrap=True, border=(None, None, None, "thin"))
    for c in range(0, split - 1):
        sheet.put(4, c, "**SEIKYUSAKI" if c == 0 else None, addressee)
        sheet.put(5, c, None, addressee)
    sheet.merges.append("A5:%s6" % column_name(split - 2))
    merged(sheet, 4, split, last, "**KAISYA", book.style(size=12, bold=True, h="left"))
    merged(sheet, 5, split, last, "**YUBIN", plain)
    merged(sheet, 6, split, last, "**ADDRESS", book.style(h="left", shrink=True))
    merged(sheet, 7, split, last, "**TEL", book.style(h="left", shrink=True))
    if detail:  # registration number and person on one line
        merged(sheet, 8, split, last, "**TANTO2", book.style(h="left", shrink=True))
    else:
        merged(sheet, 8, split, last, "**S_JIGYOSYA_NO", plain)
        merged(sheet, 9, split, last, "**TANTO", plain)
    merged(sheet, 12, last - 1, last, "**PAGE_NO", book.style(size=8, h="right", v="bottom", numfmt='"No. "0'))
    if detail:
        merged(sheet, 7, 0, split - 1, "**COMMENT", plain)
    else:
        merged(sheet, 7, 0, split - 1, "下記の通りご請求申し上げます。", plain)
    # The amount billed: its title over it, the tax word under it, then the remarks.
    # Detail pages show it only when no summary is printed: no empty box there.
    box_l = book.style(size=10, bold=True, fill=None if detail else "D9E1F2", h="center",
                       border=None if detail else ("medium", "medium", "medium", "thin"))
    box_v = book.style(size=15, bold=True, h="center", numfmt='"￥"#,##0;"￥"-#,##0;',
                       border=None if detail else ("medium", "medium", "thin", "medium"))
    merged(sheet, 9, 0, split - 2, "**TOTAL_TITLE" if detail else "御請求金額", box_l)
    merged(sheet, 10, 0, split - 2, "**TOTAL", box_v)
    merged(sheet, 11, 0, split - 2, "**TAX_KUBUN", book.style(size=8, h="right"))
    merged(sheet, 12, 0, split - 1, "**BIKOU", book.style(size=8, h="left", v="top", wrap=True))
    return len(rows) + 1


def summary_sheet(book, name, landscape, kind, body, row_h, hikazei):
    """Columns are (heading, tag, width, kind, span): a column may span several sheet
    columns (merged on every row), so that every layout has room for the header block."""
    wide_name = 46 if landscape else 30
    if kind == "plain":
        columns = [("**GENBA_NAME", "**GENBA", wide_name, "shrink", 1), ("月極契約", "**S1", 12, "money", 1),
                   ("警備料金", "**S2", 12, "money", 1), ("資機材", "**S3", 12, "money", 1),
                   ("金　額", "**S_KEI", 13, "money", 1), ("備　考", "**M_BIKOU", 30 if landscape else 16, "shrink", 1)]
    elif kind == "count":
        columns = [("**GENBA_NAME", "**GENBA", wide_name + 14, "shrink", 3), ("**NINKU_NAME", "**S3", 10, "qty", 1),
                   ("金　額", "**S_KEI", 15, "money", 1), ("備　考", "**M_BIKOU", 40 if landscape else 24, "shrink", 1)]
    else:
        columns = [("**GENBA_NAME", "**GENBA", wide_name + 4, "shrink", 1), ("**NINKU_NAME", "**S3", 8, "qty", 1),
                   ("単位", "**TANI", 6, "center", 1), ("単　価", "**S_TANKA", 11, "price", 1),
                   ("金　額", "**S_KEI", 13, "money", 1), ("備　考", "**M_BIKOU", 40 if landscape else 18, "shrink", 1)]
    if landscape:
        columns[0] = columns[0][:2] + (columns[0][2] + 36,) + columns[0][3:]
    widths = []
    first_col = []
    for c in columns:
        first_col.append(len(widths))
        widths += [c[2] / c[4]] * c[4]
    sheet = Sheet(book, name, landscape, (12, 12, 10, 8) if not landscape else (15, 15, 10, 8), widths)
    width = len(widths)
    head = invoice_header(book, sheet, width, landscape, "御　請　求　書", False)
    last = width - 1
    sheet.heights[head - 1] = 6
    r = head

    def table_row(row, i, value_of, style_of):
        for n, col in enumerate(columns):
            c1 = first_col[n]
            c2 = c1 + col[4] - 1
            left = "medium" if n == 0 else "thin"
            rgt = "medium" if n == len(columns) - 1 else "thin"
            merged(sheet, row, c1, c2, value_of(col), style_of(col, left, rgt))

    sheet.heights[r] = 18
    table_row(r, -1, lambda col: col[0],
              lambda col, l, rt: book.style(bold=True, fill="D9E1F2", border=(l, rt, "medium", "medium"), h="center"))
    for i in range(body):
        rr = r + 1 + i
        sheet.heights[rr] = row_h
        bottom = "medium" if i == body - 1 else "hair"
        table_row(rr, i, lambda col: col[1] if i == 0 else None,
                  lambda col, l, rt: book.style(border=(l, rt, "hair" if i else None, bottom), **CELL_KINDS[col[3]]))
    # The totals block under the amount column, labels to its left.
    kei = first_col[[c[1] for c in columns].index("**S_KEI")]
    lines = [("**NEBIKI1_NAME", "**NEBIKI1"), ("小　計", "**SYOKEI")]
    if hikazei:
        lines += [("非課税計", "**HIKAZEI"), ("課税計", "**KAZEI")]
    lines += [("**TAX_NAME", "**TAX"), ("**NEBIKI2_NAME", "**NEBIKI2"), ("合　計", "**GOKEI")]
    label = book.style(h="center", border=("thin", "thin", "thin", "thin"))
    amount = book.style(h="right", numfmt="#,##0;-#,##0;", border=("thin", "medium", "thin", "thin"))
    total_amount = book.style(bold=True, h="right", numfmt="#,##0;-#,##0;", border=("thin", "medium", "thin", "medium"))
    rr = r + 1 + body
    for j, (lab, tag) in enumerate(lines):
        sheet.heights[rr + j] = 15
        merged(sheet, rr + j, max(0, kei - 2), kei - 1, lab, label)
        sheet.put(rr + j, kei, tag, total_amount if tag == "**GOKEI" else amount)
        if tag == "**TAX" and kei + 1 <= last:
            sheet.put(rr + j, kei + 1, "**TAX_RITSU", book.style(size=8, h="left"))
    return sheet


def detail_sheet(book, name, landscape, body, per_record, row_h, columns):
    top = [c for c in columns if c[4] == 0]
    sheet = Sheet(book, "明細　" + name, landscape, (10, 10, 10, 8), [c[2] for c in top])
    width = len(top)
    head = invoice_header(book, sheet, width, landscape, "御　請　求　明　細　書", True)
    last = width - 1
    sheet.heights[head - 1] = 6
    r = head
    sheet.heights[r] = 18
    for c, (heading, _tag, _w, _k, _row) in enumerate(top):
        left = "medium" if c == 0 else "thin"
        rgt = "medium" if c == last else "thin"
        sheet.put(r, c, heading, book.style(bold=True, fill="D9E1F2", border=(left, rgt, "medium", "medium"),
                                            h="center", shrink=True))
    # Second-row tags sit under the column they share with a first-row tag.
    under = {"**M4": "**M3", "**M6": "**M5", "**M10": "**M9", "**M13": "**M2"}
    col_of = {c[1]: i for i, c in enumerate(top)}
    for i in range(body):
        rr = r + 1 + i
        sub = i % per_record
        sheet.heights[rr] = row_h
        for c in range(width):
            left = "medium" if c == 0 else "thin"
            rgt = "medium" if c == last else "thin"
            bottom = "medium" if i == body - 1 else ("hair" if sub == per_record - 1 else None)
            kind = top[c][3]
            tag = top[c][1] if i == 0 else None
            if sub == 1:
                second = [t for t in columns if t[4] == 1 and col_of.get(under.get(t[1])) == c]
                kind = second[0][3] if second else "text"
                tag = second[0][1] if second and i == 1 else None
            sheet.put(rr, c, tag, book.style(border=(left, rgt, "hair" if i and sub == 0 else None, bottom),
                                             **CELL_KINDS[kind]))
    return sheet


def invoices():
    for file_name, hikazei in (("seikyusyo.xlsx", False), ("seikyusyo_hi.xlsx", True)):
        book = Book(font_size=9)
        for name, landscape, kind, body, row_h in SUMMARY_FORMATS:
            summary_sheet(book, name, landscape, kind, body, row_h, hikazei)
        for name, landscape, body, per_record, row_h, columns in DETAIL_FORMATS:
            detail_sheet(book, name, landscape, body, per_record, row_h, columns)
        save(book, file_name)

# ---- work-record sheets: the site list and the entry sheets ------------------------

JISSEKI_LIST_ROWS = 37   # sites per page of 実績一覧表
MEISAI_SLOTS = 19        # records per page of an entry sheet, two rows each
# Zero hours and amounts print blank, as the entry grids show them; "_ " keeps numbers
# off the right border, and pay amounts arrive as text, kept off it by "@_ ".
HOURS = "#,##0.00_ ;-#,##0.00_ ;"
YEN = "#,##0_ ;-#,##0_ ;"
TEXT_RIGHT = "@_ "


def jisseki_list():
    """実績一覧表: one row per site with its record count and totals over the period."""
    book = Book(font_size=9)
    columns = [
        ("コードNo", "**GENBA_CD", 10, dict(h="center", shrink=True)),
        ("**GENBA_TITLE", "**GENBA_NAME", 33, dict(h="left", shrink=True)),
        ("契約先名", "**CUST_NAME", 30, dict(h="left", shrink=True)),
        ("業務区分", "**G_KUBUN_NAME", 18, dict(h="center", shrink=True)),
        ("種別", "**TOKUTEI_FLG", 8, dict(h="center", shrink=True)),
        ("開始日", "**START_DATE", 14, dict(h="center", numfmt="yyyy/mm/dd")),
        ("終了日", "**END_DATE", 14, dict(h="center", numfmt="yyyy/mm/dd")),
        ("締め日", "**SHIMEBI", 7, dict(h="center")),
        ("行数", "**SU", 7, dict(h="right", numfmt="#,##0_ ")),
        ("請求金額", "**S_GOKEI_KIN", 14, dict(h="right", numfmt="#,##0_ ")),
        ("給与", "**K_GOKEI_KIN", 14, dict(h="right", numfmt=TEXT_RIGHT)),  # written as text ",0.##"
    ]
    sheet = Sheet(book, "実績一覧表", True, (10, 10, 10, 8), [c[2] for c in columns])
    last = len(columns) - 1
    sheet.heights[0] = 24
    title = book.style(size=14, bold=True, h="center")
    sheet.put(0, 0, "実績一覧表", title)
    for c in range(1, last + 1):
        sheet.put(0, c, None, title)
    sheet.merges.append("A1:%s1" % column_name(last))
    # The period, right above the totals columns.
    sheet.heights[1] = 16
    sheet.put(1, last - 3, "期間", book.style(h="right"))
    period = book.style(h="center")
    for c in range(last - 2, last + 1):
        sheet.put(1, c, "**KIKAN" if c == last - 2 else None, period)
    sheet.merges.append("%s2:%s2" % (column_name(last - 2), column_name(last)))
    head = 2
    sheet.heights[head] = 18
    for c, (heading, _tag, _w, _kind) in enumerate(columns):
        sheet.put(head, c, heading, book.style(bold=True, fill="D9E1F2", h="center", border=(
            "medium" if c == 0 else "thin", "medium" if c == last else "thin", "medium", "medium")))
    for i in range(JISSEKI_LIST_ROWS):
        r = head + 1 + i
        sheet.heights[r] = 12.5
        for c, (_heading, tag, _w, kind) in enumerate(columns):
            border = ("medium" if c == 0 else "thin", "medium" if c == last else "thin",
                      "hair" if i else None, "medium" if i == JISSEKI_LIST_ROWS - 1 else "hair")
            sheet.put(r, c, tag if i == 0 else None, book.style(border=border, **kind))
    save(book, "jisseki_genba.xlsx")


# A column of an entry sheet: its heading (two lines, split at ";") and what the two rows
# of a record block hold: (top tag, bottom tag) or one tag over both rows; the style of
# each; "group" draws a thick line on the right (the shared, billing and pay groups).
def mcol(heading, width, top, bottom=None, top_kind="center", bottom_kind=None, group=False, merged=False):
    return dict(heading=heading, width=width, top=top, bottom=bottom, top_kind=top_kind,
                bottom_kind=bottom_kind or top_kind, group=group, merged=merged)


MEISAI_KINDS = {
    "center": dict(h="center", shrink=True),
    "text": dict(h="left", shrink=True),
    "wrap": dict(h="left", v="top", wrap=True, size=7),
    "date": dict(h="center", numfmt="m/d"),
    "time": dict(h="center", numfmt="h:mm"),
    "hours": dict(h="right", numfmt=HOURS),
    "yen": dict(h="right", numfmt=YEN),
    "right": dict(h="right", numfmt=TEXT_RIGHT),  # pay amounts written as text ",0.##"
    "flag": dict(h="center", shrink=True, size=8),
}


def meisai_common():
    return [
        mcol("日付", 7, "**JISSEKI_DATE", "**YOBI", "date", "center"),
        mcol("隊員", 16, "**SYAIN_CD", "**SYAIN_NAME", "text"),
        mcol("見;習", 5, "**MINARAI_FLG", top_kind="flag", merged=True),
        mcol("休;日", 5, "**K_KYUJITSU_KUBUN", top_kind="flag", merged=True),
        mcol("中;止", 5, "**TYUSHI_FLG", top_kind="flag", merged=True, group=True),
    ]


def meisai_sheet(book, name, title, columns, groups=()):
    """A page of 19 record blocks of two rows under a two-line heading.

    groups: (first column, last column, title) drawn above the headings."""
    sheet = Sheet(book, name, True, (8, 8, 10, 8), [c["width"] for c in columns])
    last = len(columns) - 1
    sheet.heights[0] = 22
    title_style = book.style(size=14, bold=True, h="center")
    for c in range(last + 1):
        sheet.put(0, c, title if c == 0 else None, title_style)
    sheet.merges.append("A1:%s1" % column_name(last))
    # The site's name under the title, left.
    sheet.heights[1] = 18
    site = book.style(size=11, bold=True, h="left", border=(None, None, None, "thin"))
    for c in range(0, 5):
        sheet.put(1, c, "**GENBA_NAME" if c == 0 else None, site)
    sheet.merges.append("A2:E2")
    sheet.heights[2] = 4
    head = 3
    if groups:
        sheet.heights[head] = 12
        for first, last_col, text in groups:
            style = book.style(bold=True, fill="D9E1F2", h="center", size=8, border=(
                "medium" if first == 0 else "thin", "medium", "medium", "thin"))
            for c in range(first, last_col + 1):
                sheet.put(head, c, text if c == first else None, style)
            sheet.merges.append("%s%d:%s%d" % (column_name(first), head + 1, column_name(last_col), head + 1))
        head += 1
    for c, col in enumerate(columns):
        left = "medium" if c == 0 else "thin"
        right = "medium" if c == last or col["group"] else "thin"
        style = book.style(bold=True, fill="D9E1F2", h="center", wrap=True, size=8,
                           border=(left, right, "thin" if groups else "medium", "medium"))
        sheet.put(head, c, col["heading"].replace(";", "\n"), style)
        sheet.put(head + 1, c, None, style)
        sheet.merges.append("%s%d:%s%d" % (column_name(c), head + 1, column_name(c), head + 2))
    sheet.heights[head] = 11
    sheet.heights[head + 1] = 11
    first = head + 2
    for k in range(MEISAI_SLOTS):
        top_row = first + 2 * k
        sheet.heights[top_row] = 12 if groups else 12.25
        sheet.heights[top_row + 1] = 12 if groups else 12.25
        end = "medium" if k == MEISAI_SLOTS - 1 else "thin"
        for c, col in enumerate(columns):
            left = "medium" if c == 0 else "thin"
            right = "medium" if c == last or col["group"] else "thin"
            if col["merged"]:
                style = book.style(border=(left, right, "thin", end), **MEISAI_KINDS[col["top_kind"]])
                sheet.put(top_row, c, col["top"] if k == 0 else None, style)
                sheet.put(top_row + 1, c, None, style)
                sheet.merges.append("%s%d:%s%d" % (column_name(c), top_row + 1, column_name(c), top_row + 2))
                continue
            sheet.put(top_row, c, col["top"] if k == 0 else None,
                      book.style(border=(left, right, "thin", None), **MEISAI_KINDS[col["top_kind"]]))
            sheet.put(top_row + 1, c, col["bottom"] if k == 0 else None,
                      book.style(border=(left, right, "hair", end), **MEISAI_KINDS[col["bottom_kind"]]))
    return sheet


def jisseki_meisai():
    """実績入力明細表: the entry window's three tabs, one layout sheet each."""
    book = Book(font_size=8)
    meisai_sheet(book, "実績", "実績入力明細表", meisai_common() + [
        mcol("上番;下番", 7, "**S_JOBAN", "**S_GEBAN", "time"),
        mcol("請求区分", 18, "**G_S_KUBUN_CD", "**G_S_KUBUN_NAME", "text"),
        mcol("休憩;時間", 6, "**S_KYUKEI_JIKAN", top_kind="hours", merged=True),
        mcol("資機材", 9, "**S_BUZAI_KIN", top_kind="yen", merged=True),
        mcol("請求;時間/金額", 11, "**S_GOKEI_JIKAN", "**S_GOKEI_KIN", "hours", "yen", group=True),
        mcol("上番;下番", 7, "**K_JOBAN", "**K_GEBAN", "time"),
        mcol("給与区分", 18, "**G_K_KUBUN_CD", "**G_K_KUBUN_NAME", "text"),
        mcol("休憩;時間", 6, "**K_KYUKEI_JIKAN", top_kind="hours", merged=True),
        mcol("他手当", 9, "**K_TEATE_OUT_KIN", top_kind="yen", merged=True),
        mcol("給与;時間/金額", 11, "**K_GOKEI_JIKAN", "**K_GOKEI_KIN", "hours", "right", group=True),
        mcol("備考", 37, "**BIKOU", top_kind="wrap", merged=True),
    ], groups=((0, 4, ""), (5, 9, "請求"), (10, 14, "給与"), (15, 15, "")))
    meisai_sheet(book, "請求明細", "実績入力明細表（請求）", meisai_common() + [
        mcol("上番;下番", 7, "**S_JOBAN", "**S_GEBAN", "time"),
        mcol("請求区分", 22, "**G_S_KUBUN_CD", "**G_S_KUBUN_NAME", "text"),
        mcol("単価;単位", 11, "**S_TANKA", "**S_TANI", "yen", "center"),
        mcol("休憩;時間", 6, "**S_KYUKEI_JIKAN", top_kind="hours", merged=True),
        mcol("時間内;時間/金額", 13, "**S_KIHON_JIKAN", "**S_KIHON_KIN", "hours", "yen"),
        mcol("時間外;時間/金額", 13, "**S_ZANGYO_JIKAN", "**S_ZANGYO_KIN", "hours", "yen"),
        mcol("資機材", 10, "**S_BUZAI_KIN", top_kind="yen", merged=True),
        mcol("合計;時間/金額", 13, "**S_GOKEI_JIKAN", "**S_GOKEI_KIN", "hours", "yen", group=True),
        mcol("備考", 43, "**BIKOU", top_kind="wrap", merged=True),
    ])
    meisai_sheet(book, "給与明細", "実績入力明細表（給与）", meisai_common() + [
        mcol("上番;下番", 7, "**K_JOBAN", "**K_GEBAN", "time"),
        mcol("給与区分", 16, "**G_K_KUBUN_CD", "**G_K_KUBUN_NAME", "text"),
        mcol("基本給", 11, "**K_TANI", top_kind="flag", merged=True),
        mcol("休憩;時間", 6, "**K_KYUKEI_JIKAN", top_kind="hours", merged=True),
        mcol("手当", 8, "**K_TEATE_IN_KIN", top_kind="yen", merged=True),
        mcol("時間内;時間/金額", 11, "**K_KIHON_JIKAN", "**K_KIHON_KIN", "hours", "right"),
        mcol("残業;時間/金額", 11, "**K_ZANGYO_JIKAN", "**K_ZANGYO_KIN", "hours", "right"),
        mcol("深夜;時間/金額", 11, "**K_SHINYA_JIKAN", "**K_SHINYA_KIN", "hours", "right"),
        mcol("休日;時間/金額", 11, "**K_KYUJITSU_JIKAN", "**K_KYUJITSU_KIN", "hours", "right"),
        mcol("他手当", 8, "**K_TEATE_OUT_KIN", top_kind="yen", merged=True),
        mcol("合計;時間/金額", 12, "**K_GOKEI_JIKAN", "**K_GOKEI_KIN", "hours", "right", group=True),
        mcol("備考", 26, "**BIKOU", top_kind="wrap", merged=True),
    ])
    save(book, "jisseki_genba_meisai.xlsx")



# ---------------------------------------------------------------------------------------------
# Payroll templates: kyuyo.xlsx (the payroll list) and kyuyo_meisai.xlsx (the pay statement in
# five layouts and the allowance statement in two styles and two orientations). A tag that owns
# a block of rows is drawn once at the block's first row; the program reaches the others by
# offsets, so every block below draws exactly as many rows as the program fills on one page.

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
        self.sheet = Sheet(book, name, landscape, margins, widths)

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
            self.sheet.merges.append("%s%d:%s%d" % (column_name(c0), r0 + 1, column_name(c1), r1 + 1))

    def text(self, r, c, value, **style):
        self.sheet.put(r, c, value, self.book.style(**style))


HEAD = dict(bold=True, fill="D9E1F2", h="center")
MONEY = dict(h="right", numfmt="#,##0", shrink=True)
HOURS_CELL = dict(h="right", numfmt="#,##0.00", shrink=True)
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
    book = Book(font_size=9)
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
    save(book, "kyuyo.xlsx")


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
        g.box(r + 1, c0, r + 1, c1, tag, size=11, bold=tag in ("**TOTAL", "**SHIKYU"), **(HOURS_CELL if tag == "**JIKAN" else MONEY))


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
    for c, tag, style in [(6, "**SUM_GAI_JIKAN", HOURS_CELL), (7, "**SUM_KIHON_KIN", MONEY), (8, "**SUM_WARIMASHI_KIN", MONEY),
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
        g.box(total, c0, total, c1, hours, border=(THIN, THIN, MED, None), bold=True, size=8, **HOURS_CELL)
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
        g.box(r + i, 10, r + i, 11, tag, bold=tag in ("**TOTAL", "**SHIKYU"), **(HOURS_CELL if tag == "**JIKAN" else MONEY))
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
    book = Book(font_size=9)
    landscape_statement(book, "勤務実績明細書", False)
    landscape_statement(book, "勤務実績明細書・休憩有", True)
    portrait_statement(book, "勤務実績明細書・縦", False, False)
    portrait_statement(book, "勤務実績明細書・縦・休憩有", True, False)
    portrait_statement(book, "勤務実績明細書・縦・手当別", False, True)
    old_allowances(book, "手当明細書", True)
    new_allowances(book, "手当明細書2", True)
    old_allowances(book, "手当明細書・縦", False)
    new_allowances(book, "手当明細書2・縦", False)
    save(book, "kyuyo_meisai.xlsx")


def placement_check():
    book = Book(font_size=9)
    list_sheet(book, "配置基準チェック表", True, [
        ("コード", "**GENBA_CD", 8, "center"),
        ("**GENBA_TITLE", "**GENBA_NAME", 30, "shrink"),
        ("日付", "**J_DATE", 14, "date"),
        ("種別", "**HAICHI_SYU", 12, "center"),
        ("理由", "**HAICHI_RIYU", 24, "shrink"),
        ("区分", "**SHIFT", 12, "shrink"),
        ("時間", "**SPAN", 18, "center"),
        ("不足", "**MISSING", 52, "shrink"),
    ], title="**TITLE")
    save(book, "haichi.xlsx")


def build_payroll():
    """The payroll templates alone: kyuyo.xlsx and kyuyo_meisai.xlsx."""
    payroll_list()
    statements()


def build_all():
    """Every template of this folder."""
    customers()
    sites()
    employees()
    invoice_list()
    invoices()
    build_payroll()
    jisseki_list()
    jisseki_meisai()
    placement_check()
    archive_lists()


if __name__ == "__main__":
    import sys

    build_payroll() if sys.argv[1:] == ["--payroll"] else build_all()
