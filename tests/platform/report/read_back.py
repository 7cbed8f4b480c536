#!/usr/bin/python3
# Reads an exported report file back with readers that share no code with the exporter and
# prints its rows as JSON: {"pages": n or null, "rows": [[cell, ...], ...]}.
#   read_back.py xlsx|ods|odt|xml|dbf|rtf FILE
import json
import sys


def trim(cells):
    cells = ["" if c is None else str(c) for c in cells]
    while cells and cells[-1] == "":
        cells.pop()
    return cells


def xlsx(path):
    import openpyxl
    book = openpyxl.load_workbook(path)
    sheet = book["Rapor"]
    rows = [trim(r) for r in sheet.iter_rows(values_only=True)]
    return len(sheet.row_breaks.brk) + 1, rows


def odf_rows(path):
    from odf import opendocument, teletype
    from odf.table import TableRow, TableCell
    from odf.text import P
    doc = opendocument.load(path)
    rows = []
    for row in doc.body.getElementsByType(TableRow):
        cells = []
        for cell in row.getElementsByType(TableCell):
            cells.append("\n".join(teletype.extractText(p) for p in cell.getElementsByType(P)))
        rows.append(trim(cells))
    return None, rows


def excel_xml(path):
    import xml.etree.ElementTree as ET
    ns = {"ss": "urn:schemas-microsoft-com:office:spreadsheet"}
    root = ET.parse(path).getroot()
    rows = []
    for row in root.iterfind(".//ss:Worksheet/ss:Table/ss:Row", ns):
        rows.append(trim([d.text or "" for d in row.iterfind("ss:Cell/ss:Data", ns)]))
    return None, rows


def dbf(path):
    import dbfread
    table = dbfread.DBF(path, encoding="utf-8", char_decode_errors="strict")
    return None, [trim(list(rec.values())) for rec in table]


def rtf(path):
    # A plain RTF parse: groups, control words with their parameter, \uN with its
    # substitute skipped, hex escapes; destinations such as the font table are skipped.
    data = open(path, "rb").read().decode("latin-1")
    i, n = 0, len(data)
    rows, cells, cell, pages = [], [], "", 1
    skip_depth = None
    depth = 0
    skip_next = 0
    while i < n:
        ch = data[i]
        if ch == "{":
            depth += 1
            i += 1
            continue
        if ch == "}":
            if skip_depth is not None and depth == skip_depth:
                skip_depth = None
            depth -= 1
            i += 1
            continue
        if ch == "\\":
            i += 1
            c = data[i]
            if c in "\\{}":
                if skip_depth is None:
                    cell += c
                i += 1
                continue
            if c == "'":
                if skip_depth is None:
                    cell += bytes([int(data[i + 1:i + 3], 16)]).decode("cp1254")
                i += 3
                continue
            j = i
            while j < n and data[j].isalpha():
                j += 1
            word = data[i:j]
            k = j
            if k < n and (data[k] == "-" or data[k].isdigit()):
                k += 1
                while k < n and data[k].isdigit():
                    k += 1
            param = data[j:k]
            if k < n and data[k] == " ":
                k += 1
            i = k
            if skip_depth is not None:
                continue
            if word in ("fonttbl", "colortbl", "stylesheet", "info"):
                skip_depth = depth
            elif word == "u":
                v = int(param)
                cell += chr(v + 65536 if v < 0 else v)
                skip_next = 1
            elif word == "cell":
                cells.append(cell)
                cell = ""
            elif word == "row":
                rows.append(trim(cells))
                cells = []
            elif word == "page":
                pages += 1
            elif word == "line":
                cell += "\n"
            elif word == "tab":
                cell += "\t"
            continue
        if ch in "\r\n":
            i += 1
            continue
        if skip_depth is None:
            if skip_next:
                skip_next -= 1
            else:
                cell += ch
        i += 1
    return pages, rows


readers = {"xlsx": xlsx, "ods": odf_rows, "odt": odf_rows, "xml": excel_xml, "dbf": dbf,
           "rtf": rtf}
pages, rows = readers[sys.argv[1]](sys.argv[2])
json.dump({"pages": pages, "rows": rows}, sys.stdout, ensure_ascii=False)
