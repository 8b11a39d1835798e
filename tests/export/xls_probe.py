#!/usr/bin/env python3
"""Prints what xlrd reads in an .xls workbook, one item per line, for the export tests.

Texts are printed as the hex of their UTF-8 bytes ("-" when empty) so that the reading
side needs no unescaping; numbers as repr(), which gives back the exact double.

  book <sheets> <datemode>
  xf <index> <font name> <height> <weight> <bold> <italic> <number format>
  sheet <index> <name> <rows> <columns>
  cell <sheet> <row> <column> <xlrd cell type> <value> <xf index>
"""
import sys

import xlrd


def hexed(text):
    return text.encode("utf-8").hex() or "-"


def main(path):
    book = xlrd.open_workbook(path, formatting_info=True, ragged_rows=True)
    print("book", book.nsheets, book.datemode)
    for index, xf in enumerate(book.xf_list):
        font = book.font_list[xf.font_index]
        fmt = book.format_map.get(xf.format_key)
        print("xf", index, hexed(font.name), font.height, font.weight, int(font.bold),
              int(font.italic), hexed(fmt.format_str if fmt else ""))
    for s in range(book.nsheets):
        sheet = book.sheet_by_index(s)
        print("sheet", s, hexed(sheet.name), sheet.nrows, sheet.ncols)
        lines = []
        for r in range(sheet.nrows):
            for c in range(sheet.row_len(r)):
                kind = sheet.cell_type(r, c)
                if kind == xlrd.XL_CELL_EMPTY:
                    continue
                value = sheet.cell_value(r, c)
                if kind == xlrd.XL_CELL_TEXT:
                    shown = hexed(value)
                elif kind == xlrd.XL_CELL_NUMBER or kind == xlrd.XL_CELL_DATE:
                    shown = repr(float(value))
                elif kind == xlrd.XL_CELL_BLANK:
                    shown = "-"
                else:
                    shown = str(value)
                lines.append("cell %d %d %d %d %s %d" % (s, r, c, kind, shown,
                                                         sheet.cell_xf_index(r, c)))
        sys.stdout.write("\n".join(lines) + ("\n" if lines else ""))


if __name__ == "__main__":
    main(sys.argv[1])
