#pragma once
// The rules of a payable title's cost split and of its instalments that need
// no database: the instalment numbers, due dates and amounts, the split
// copied to an instalment, the split-total comparison, who may change a
// split and when an invoice keeps it.
//
// Decisions kept here:
// - A number without separators is the prefix, and the title it names is
//   instalment 1: "500" gives "500-2", "500-3".
// - A copied split never gets a negative row: when the last row would absorb
//   more than it has, every row is prorated instead (cents half away from
//   zero, the last row taking the cent difference).
// - Due dates by month keep the month-end rule of the original platform (the
//   last day of a month gives the last day of the next ones).
#include "platform/app/Currency.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace RegrasCusto {

// The source number taken apart: the new numbers are prefix + "-" + counter,
// with "/" + suffix when there is one.
struct NumeroParcelas {
    QString prefixo;
    QString sufixo;
    qint64 primeiro = 1;  // the counter of the first new instalment
};
NumeroParcelas DesmontaNumero(const QString& Numero);
// The number of the i-th new instalment (i from 1).
QString NumeroDaParcela(const NumeroParcelas& Partes, int i);

// How the due dates follow one another.
enum class ModoVencimento { DataFixa = 0, DiaFixo = 1, ProjecaoDias = 2 };
// The date Meses months after Data: the same day, or the target month's last
// day when Data is the last of its month or the target month is shorter.
QDate SomaMeses(const QDate& Data, int Meses);
// The due date of the i-th instalment (i from 1). Dias is the days between
// instalments (ProjecaoDias); DiaFixo, when 1-31, is each instalment's day in
// the DiaFixo mode, clamped to the month's end.
QDate VencimentoDaParcela(ModoVencimento Modo, const QDate& Inicio, int i, int Dias, std::optional<int> DiaFixo);

// The amounts of N instalments of a source title: each at the source's
// value; the last, for a title kept at its origin and linked to an invoice,
// takes what the invoice still lacks (its total less the titles already
// linked to it, the source included, and the earlier instalments) when that
// is above zero.
struct Nota {
    Currency valorTotal;
    Currency somaTitulos;  // the invoice's titles as stored before the run
};
std::vector<Currency> ValoresDasParcelas(Currency ValorOrigem, int N, bool Previsao, const std::optional<Nota>& NotaEntrada);

// The source split's amounts onto a new title's amount, row by row, in the
// order given.
std::vector<Currency> CopiaValoresCusto(const std::vector<Currency>& Linhas, Currency Valor);

// The split-total rule: the title's value and its split's sum agree to the
// cent (as they read formatted). Texto gives that reading.
QString TextoRateio(Currency Valor);
bool RateioConfere(Currency ValorTitulo, Currency SomaLinhas);

// Who may add (0), change (1) or delete (2) split rows; the refusal's message,
// or nothing when allowed.
struct PermissaoEntradas {
    bool temFuncionario = false;
    bool permiteExcluirDistribFin = false;  // its flag is 1
    bool alterarDistribuicao = false;       // its flag is 1
    bool aprovacaoPagamento = false;        // the configuration is 1
    QString situacaoAprovacao;
    QString origem;
};
QString PalavraDaAcao(int Acao);
std::optional<QString> RecusaDistribuicao(const PermissaoEntradas& Entradas, int Acao);

// The invoice keeps its title's split: a title of an invoice, both of origin
// "M", the invoice entered on or after the configured date.
struct TravaNotaEntradas {
    bool tituloTemNota = false;
    QString origemTitulo;
    bool notaExiste = false;
    QString origemNota;
    QDate dataSistemaCustoNE;  // invalid when not set
    QDate dataEntrada;         // invalid when not set
};
bool TravaNota(const TravaNotaEntradas& Entradas);

// Whether an invoice title's split is generated from its invoice: it has an
// invoice, no split or a value other than the stored one, and the title is
// issued on or after the configured date.
bool GeraCustoDaNota(bool TemNota, bool SemLinhas, bool ValorAlterado, const QDate& DataSistemaCustoNE, const QDate& Emissao);

}  // namespace RegrasCusto
