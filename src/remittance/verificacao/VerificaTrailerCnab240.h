#pragma once
// The counts and totals that a CNAB 240 file states in its trailers, checked
// against the records the file holds (the common checker compares only the
// writer's own counters): every lote trailer's record count and amount, and the
// file trailer's lote and record counts; and that the file opens with its header,
// ends with its trailer and holds at least one lote, whatever the bank.
#include <QFile>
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

// Where a lote trailer carries the lote's total, told by the lote's header (a
// bank whose trailer form depends on the lote's method).
using TTotalDoTrailer = std::function<TPosicoes(QStringView headerLote)>;

// The message for the first trailer that disagrees, naming its line; nothing
// when every trailer agrees. TotalDoLote: where a lote trailer states its
// total; TotalDoTrailer, when given, says it from the lote's header instead.
// The file is read in Windows-1252; a file that cannot be read raises
// EInOutError.
std::optional<QString> VerificaTrailersCnab240(const QString& Arquivo, const TValorDoDetalhe& ValorDoDetalhe,
                                               TPosicoes TotalDoLote = {24, 41},
                                               const TTotalDoTrailer& TotalDoTrailer = {});

// Pieces every layout's trailer check reads the file with.
// The lines of a file read one at a time in Windows-1252, without their ends,
// so that a check holds one line of a file of any size; EInOutError when it
// cannot be opened.
class TLinhasArquivo {
public:
    explicit TLinhasArquivo(const QString& Arquivo);
    // The next line into Linha; false after the last.
    bool Proxima(QString& Linha);

private:
    QFile arquivo_;
};
// Positions (1-based, inclusive) read as a whole number; nothing when the line
// is shorter or they are not all digits.
std::optional<qint64> NumeroNasPosicoes(QStringView Linha, int Inicio, int Fim);
// The message for a trailer that disagrees with the records, naming its line.
QString DivergenciaTrailer(qsizetype Linha);
