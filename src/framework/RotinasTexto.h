#pragma once
// Free text routines of the remittance writers, the prints and the check digits.
// Positions are 1-based; "blank" is the space U+0020 only (tabs stay).
#include <QChar>
#include <QDateTime>
#include <QString>

// The characters "0" to "9" of Texto, in order.
QString SomenteNumeros(const QString& Texto);

// Blanks (zeros) on the left, then the trimmed text; the count is taken from the
// trimmed text, so the result has Tamanho characters unless the text is longer,
// in which case it comes back whole.
QString PreencheEspacosEsquerda(const QString& Texto, int Tamanho);
QString PreencheZerosEsquerda(const QString& Texto, int Tamanho);

QString RetiraEspacos(const QString& Texto);
QString RetiraEspacosEsquerda(const QString& Texto);
QString RetiraEspacosDireita(const QString& Texto);

// Empty when Quantidade is 0 or less.
QString RepeteCaractere(QChar Caractere, int Quantidade);
QString Espacos(int Quantidade);

// "Janeiro" .. "Dezembro"; empty text for a month outside 1 to 12.
QString MesPorExtenso(int Mes);
// "JANEIRO" .. "DEZEMBRO" (as the receipts print the month); empty outside 1 to 12.
QString MesPorExtensoMaiusculo(int Mes);

// The calendar date and time of day of Data as stored; a missing date is the
// zero date 30/12/1899 00:00.
void DecodificaDataHora(const QDateTime& Data, quint16& Ano, quint16& Mes, quint16& Dia,
                        quint16& Hora, quint16& Minuto, quint16& Segundo, quint16& Milissegundo);

// Accented letters and symbols replaced one for one; the result keeps the
// length of the text. Typographic signs become their plain look-alike ("–"
// and "—" "-", "…" ".", "€" "E") or a blank (quotes, the non-breaking space),
// control characters (a tab, a line end) a blank.
QString RemoveAcentos(const QString& Texto);

// A character that shows nothing and takes no place (a zero-width space, a
// byte-order mark, a soft hyphen, a direction mark): dropped from a text a
// bank reads, before the text is cut to its field (texto::Invisivel).
bool CaractereInvisivel(QChar c);
// The replacement of one character by RemoveAcentos (itself when it has none).
QChar SemAcento(QChar c);

// The digits of Texto as a whole number of at least 15 (8) places, zero-filled
// on the left; leading zeros of the text are dropped and filled again, more
// digits are kept.
QString SomenteNumeros15(const QString& Texto);
QString SomenteNumeros8(const QString& Texto);
// The same number written at the end of Linha, without a text of its own.
void AnexaNumeroComCasas(QString& Linha, const QString& Texto, int Casas);

QString TrocaCaractere(const QString& Texto, QChar De, QChar Para);
