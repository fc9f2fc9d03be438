#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// What a test reads back from an .xlsx workbook: its parts are taken out with `unzip -p` and
// read as XML.
struct XlsxCell
{
    bool number = false;
    QString text;   // a number as the file writes it
    QString format; // the cell's number format code; "" for the general one
    bool operator==(const XlsxCell& other) const
    {
        return number == other.number && text == other.text && format == other.format;
    }
};

struct XlsxContents
{
    QStringList sheetNames;
    QString title;                   // the document title
    QMap<QString, XlsxCell> cells;   // of the first sheet, by reference ("A1")
    QMap<int, QString> columnWidths; // of the first sheet, by column from 1, as written
    QString error;                   // "" when the workbook could be read
};

XlsxContents ReadXlsx(const QString& path);

// A number cell and a text cell, for comparisons
XlsxCell Number(const QString& text, const QString& format = QString());
XlsxCell Text(const QString& text);
