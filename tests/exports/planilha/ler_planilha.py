"""Reads a workbook back for the spreadsheet tests and prints what they check as JSON."""
import datetime
import json
import sys

import openpyxl


def cor(c):
    if c is None or c.type != "rgb" or c.rgb in (None, "00000000"):
        return None
    return c.rgb[-6:].upper()


def valor(v):
    if isinstance(v, (datetime.datetime, datetime.date, datetime.time)):
        return v.isoformat()
    return v


def main(caminho):
    wb = openpyxl.load_workbook(caminho)
    ws = wb.worksheets[0]
    celulas = {}
    comentarios = {}
    for linha in ws.iter_rows():
        for c in linha:
            if c.comment is not None:
                comentarios[c.coordinate] = c.comment.text
            if c.value is None and not c.has_style:
                continue
            b = c.border
            celulas[c.coordinate] = {
                "v": valor(c.value),
                "tipo": c.data_type,
                "fmt": c.number_format,
                "negrito": bool(c.font.b),
                "fonte": c.font.sz,
                "cor": cor(c.font.color),
                "fundo": cor(c.fill.fgColor) if c.fill.fill_type == "solid" else None,
                "alinhamento": c.alignment.horizontal,
                "quebra": bool(c.alignment.wrap_text),
                "bordas": "".join(l for l, s in (("T", b.top), ("R", b.right), ("B", b.bottom), ("L", b.left))
                                  if s is not None and s.style == "thin"),
            }
    print(json.dumps({
        "folhas": wb.sheetnames,
        "celulas": celulas,
        "mescladas": sorted(str(r) for r in ws.merged_cells.ranges),
        "comentarios": comentarios,
        "larguras": {k: d.width for k, d in ws.column_dimensions.items() if d.customWidth},
        "alturas": {str(k): d.height for k, d in ws.row_dimensions.items() if d.customHeight},
    }, ensure_ascii=False))


if __name__ == "__main__":
    main(sys.argv[1])
