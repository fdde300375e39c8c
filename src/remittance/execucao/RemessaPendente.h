#pragma once
// The files of remittance runs that may stand under their final name while
// their batch is not recorded as sent: the bank's software may take such a
// file at any moment, so a run never leaves one behind without a trace.
//
// Before a run moves its checked file into place it writes a marker (the
// batch, the workstation, the final and the temporary path, a digest of the
// file) on a connection of its own, committed at once, and holds a lock on the
// batch for as long as it runs. The transaction that records the batch as sent
// deletes the marker, so the marker and the recording commit or vanish
// together. A marker that outlives its run (the program died, the connection
// dropped, or the host rolled back the transaction the run recorded in) is
// resolved by the next run on that workstation, before it names its file:
// - the batch was recorded after all: the marker goes;
// - the file never reached its final name (only the temporary one is there):
//   the temporary file and the marker go, silently;
// - the file is under its final name: it is taken out of the bank's folder
//   (kept beside it under a name of its own) and the user is told to check
//   with the bank before sending the batch again;
// - neither is there: the bank's software may have taken the file; the user is
//   told which file and what to check.
// A marker whose run still holds its lock, or whose deletion an open
// transaction holds (the host has not committed yet), is left alone.
#include "platform/db/Database.h"
#include "platform/db/Variant.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

// A name beside Caminho for a file the bank's software must not take:
// "~NAME.EXT.<date>-<time>.<Motivo>", numbered when that name is taken.
QString CaminhoAoLado(const QString& Caminho, const QString& Motivo, const QDateTime& Quando);

// SHA-256 of a file's bytes, in hexadecimal; empty when it cannot be read.
QString ResumoArquivo(const QString& Caminho);

class TRemessasPendentes {
public:
    // Opens the connection of the markers with the parameters of "Data_Base".
    TRemessasPendentes();
    // Closes it, which releases the run's lock.
    ~TRemessasPendentes();
    TRemessasPendentes(const TRemessasPendentes&) = delete;
    TRemessasPendentes& operator=(const TRemessasPendentes&) = delete;

    // Resolves this workstation's markers of ended runs as above and returns
    // the messages for the user (none when nothing needs checking).
    QStringList Resolve(const QDateTime& Agora);

    // Takes the batch's lock for the rest of the run and commits its marker.
    void Marca(const Variant& Lote, const QString& Caminho, const QString& Temporario, const QString& Resumo);
    // Deletes the batch's marker (its file went out of the bank's folder).
    void Desmarca(const Variant& Lote);

    // SITUACAO and NOME_ARQUIVO of the batch read on a new connection, so what
    // the server committed is known even when the session's reply was lost;
    // nothing when no connection can be opened.
    static std::optional<std::pair<QString, QString>> LoteEmNovaConexao(const Variant& Lote);

private:
    TDatabase db_;
};
