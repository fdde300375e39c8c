#pragma once
// The counts and totals that a CNAB 240 file states in its trailers, checked
// against the records the file holds (the common checker compares only the
// writer's own counters): every lote trailer's record count and amount, and the
// file trailer's lote and record counts.
#include <QString>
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

// The message for the first trailer that disagrees, naming its line; nothing
// when every trailer agrees. TotalDoLote: where a lote trailer states its
// total. The file is read in Windows-1252; a file that cannot be read raises
// EInOutError.
std::optional<QString> VerificaTrailersCnab240(const QString& Arquivo, const TValorDoDetalhe& ValorDoDetalhe,
                                               TPosicoes TotalDoLote = {24, 41});
