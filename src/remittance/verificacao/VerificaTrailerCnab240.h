#pragma once
// The counts and totals that a CNAB 240 file states in its trailers, checked
// against the records the file holds (the common checker compares only the
// writer's own counters): every lote trailer's record count and amount, and the
// file trailer's lote and record counts.
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <optional>

struct TPosicoes {
    int Inicio;  // 1-based, inclusive
    int Fim;
};

// Where a detail record carries its payment amount; nothing for records that
// carry none (a second record of an item).
using TValorDoDetalhe = std::function<std::optional<TPosicoes>(QStringView registro)>;

// Pieces every trailer check shares: the file's lines (Windows-1252, CR LF or
// LF), positions read as a whole number (nothing when they are not all digits
// or lie past the line's end), and the message naming the line that disagrees.
QStringList LinhasDoArquivoRemessa(const QString& Arquivo);
std::optional<qint64> NumeroNaLinha(QStringView linha, int inicio, int fim);
QString DivergenciaTrailer(qsizetype linha);

// The message for the first trailer that disagrees, naming its line; nothing
// when every trailer agrees. The file is read in Windows-1252; a file that
// cannot be read raises EInOutError.
std::optional<QString> VerificaTrailersCnab240(const QString& Arquivo, const TValorDoDetalhe& ValorDoDetalhe);
