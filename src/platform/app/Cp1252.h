#pragma once
// Windows-1252, the code page of the files the system calls "ANSI". One byte is
// one character, so a text's length is its length in the file.
#include <QByteArray>
#include <QString>

// A character outside the code page becomes '?' and clears *ok (when given);
// a character outside the basic plane counts once.
QByteArray toCp1252(const QString& texto, bool* ok = nullptr);
// The same at the end of Destino, whose buffer is kept (a file written line by
// line encodes every line into one).
void AnexaCp1252(QByteArray& Destino, const QString& texto, bool* ok = nullptr);

// The five bytes the code page leaves undefined decode to U+0081, U+008D,
// U+008F, U+0090 and U+009D, as the platform does, and encode back.
QString fromCp1252(const QByteArray& bytes);
