#!/usr/bin/env python3
"""Builds the master-list templates of this folder (custmor.xlsx, genba.xlsx, syain.xlsx)
and, through make_payroll_templates.py, the payroll ones (kyuyo.xlsx, kyuyo_meisai.xlsx).

Run it from anywhere: python3 print/make_templates.py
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


if __name__ == "__main__":
    customers()
    sites()
    employees()
    import make_payroll_templates
    make_payroll_templates.build()
