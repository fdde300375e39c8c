#pragma once
// The remittance validation log ZORVA_FIN.LOG_REMESSA_PAGFOR, as the runs use
// it: write a problem, ask whether this session's run logged any, show them in
// the inconsistency report, clear them.
//
// Every log row is written on a connection of the library's own (opened with
// the parameters of "Data_Base" and committed row by row), so a row is durable
// at once without committing whatever the host has pending in its session, and
// it stays after an abandoned run or a failure. That connection takes over the
// host session's identity (zorva.sessao_atual()) by redeeming a one-time token
// the host session hands it, so the log's view shows, and clears, only the rows
// of the session that wrote them. The check, the report and the clearing all
// read on that connection.
#include <QObject>
#include <QString>

class TDatabase;

// Writes one log row: the message, the title key (0 for a transfer item) and
// the supplier code (for a transfer item, the destination company's code).
// A database error (a message longer than the column, for one) raises; rows
// written before it stay.
void GravaLogRemessa(const QString& Mensagem, double SequencialTituloPagar, double CodigoFornecedor);

// Whether this session's log holds any row (the run's log check).
bool ExisteLogRemessa();

// Deletes this session's log rows (the runs that empty the log first).
void LimpaLogRemessa();

// Shows this session's log rows in the inconsistency report, modally, under
// the headings "Empresa: " + Empresa, "Número Pagamento: " + NumeroPagamento and
// "Data Pagamento: " + DataPagamento, and frees the report when the preview
// closes; an error while building or showing it passes on after the report is
// freed.
void ExibeRelatorioLogRemessa(const QString& Empresa, const QString& NumeroPagamento, const QString& DataPagamento,
                              QObject* Owner = nullptr);

// The log's connection, opened (or opened again when "Data_Base" now holds
// another session). Raises EDatabaseError when it cannot be opened.
TDatabase& ConexaoLogRemessa();

// Closes the log's connection (at the library's exit).
void FechaConexaoLogRemessa();
