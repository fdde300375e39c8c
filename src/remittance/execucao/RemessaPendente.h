#pragma once
// The files of remittance runs that are being written, or that may stand under
// their final name while their batch is not recorded as sent: the bank's
// software may take such a file at any moment, so a run never leaves one
// behind without a trace, and no two runs ever form the same name.
//
// A run claims its batch (a row lock in the session that records it) before
// anything else. When it names its file it writes a marker (the batch, the
// workstation, the name, the final and the temporary path) on a connection of
// its own, committed at once, under a lock that every run naming a file takes:
// the marker reserves the name, so the next run takes the next number. Before
// it moves its checked file into place it adds the file's digest to the
// marker. The transaction that records the batch as sent deletes the marker,
// so the marker and the recording commit or vanish together. A marker that
// outlives its run (the program died, the connection dropped, or the host
// rolled back the transaction the run recorded in) is resolved by the next run
// on that workstation, before it claims its batch:
// - the batch was recorded after all: the marker goes;
// - the file never reached its final name (no digest, or the temporary file is
//   still there): the temporary file and the marker go, silently;
// - otherwise the file may be at the bank, and the marker stands, holding its
//   batch as a sent one, until a clerk who asked the bank answers that it
//   received the file (the batch is recorded as sent under that file's name)
//   or that it did not (the batch is released). Meanwhile the run moves a file
//   it finds under its final name out of the bank's folder, and tells once of
//   a file it finds moved, changed or gone.
// A marker whose batch a run still holds, or whose deletion an open
// transaction holds (the host has not committed yet), is left alone.
#include "platform/db/Database.h"
#include "platform/db/Variant.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// A name beside Caminho for a file the bank's software must not take:
// "~NAME.EXT.<date>-<time>.<Motivo>", numbered when that name is taken.
QString CaminhoAoLado(const QString& Caminho, const QString& Motivo, const QDateTime& Quando);

// SHA-256 of a file's bytes, in hexadecimal; empty when it cannot be read.
QString ResumoArquivo(const QString& Caminho);

// The name beside Caminho under which its file is written: "~NAME.EXT.tmp".
QString CaminhoTemporarioRemessa(const QString& Caminho);

// The workstation as the markers name it: the whole host name and the id the
// machine keeps (/etc/machine-id), so two workstations whose names share their
// first characters are never one. A name never holds " #", so a marker written
// with the cut name of ComputerName() is never taken for this workstation's.
QString EstacaoRemessa();
QString EstacaoRemessaDe(const QString& Host, const QString& Maquina);

// A marker left on a batch: where its file went, whether it may stand under
// its final name (it has a digest), and what its workstation found of it since.
struct TMarcadorRemessa {
    QString Estacao;
    QString Caminho;
    QString Temporario;
    QString Nome;
    QString Resumo;
    bool ComResumo = false;
    QString Estado;   // "", "RETIRADO", "AUSENTE" or "ALTERADO"
    QString Destino;  // where it was moved aside
};

// What the user is told of a file of an interrupted run moved out of the
// bank's folder, or that could not be moved.
QString MensagemRemessaRetirada(const QString& Lote, const QString& Caminho, const QString& AoLado);
QString MensagemRemessaPresa(const QString& Lote, const QString& Caminho);
QString MensagemRemessaAlterada(const QString& Lote, const QString& Caminho);
QString MensagemRemessaAusente(const QString& Lote, const QString& Caminho);

// What stands of an interrupted run's file, seen from this workstation.
enum class TArquivoInterrompido {
    NuncaNoLugar,  // no digest, or its temporary file is still there
    NoLugar,       // under its final name, as it was written
    Alterado,      // under its final name with another digest
    Ausente,       // neither is there
};
TArquivoInterrompido ExaminaArquivoInterrompido(const QString& Caminho, const QString& Temporario, const QString& Resumo);

// Keeps the batch's marker, as the clerk resolved it, in
// ZORVA_FIN.REMESSA_INTERROMPIDA (Resolucao "LIBERADO" or "ENVIADO", with
// where the file was moved aside) and deletes it, in Db's transaction; false
// when the batch has no marker.
bool ResolveMarcadorRemessa(TDatabase& Db, const Variant& Lote, const QString& Resolucao, const QString& Destino = {});

class TRemessasPendentes {
public:
    // Opens the connection of the markers with the parameters of "Data_Base".
    TRemessasPendentes();
    ~TRemessasPendentes();
    TRemessasPendentes(const TRemessasPendentes&) = delete;
    TRemessasPendentes& operator=(const TRemessasPendentes&) = delete;

    // Resolves this workstation's markers of ended runs as above (a file of
    // Lote's that may be at the bank is left to its run, which asks the
    // clerk) and returns what the user is told (nothing when nothing new was
    // found).
    QStringList Resolve(const QDateTime& Agora, const Variant& Lote);

    // The batch's marker as committed, if there is one.
    std::optional<TMarcadorRemessa> Marcador(const Variant& Lote);

    // Reserves the batch's file name, under the lock of the names: Prefixo and
    // the first number from Minimo (at least two digits) that no stored name
    // and no other run's marker holds; CaminhoDe gives the name's path. Returns
    // the name.
    QString ReservaNome(const Variant& Lote, const QString& Prefixo, qint64 Minimo,
                        const std::function<QString(const QString& Nome)>& CaminhoDe);
    // Reserves a path the user chose, under the same lock; false when another
    // run's marker holds it (the batch keeps its reservation).
    bool ReservaCaminho(const Variant& Lote, const QString& Caminho, const QString& Nome);
    // Adds the digest of the file about to go into place to the batch's marker.
    void Marca(const Variant& Lote, const QString& Caminho, const QString& Nome, const QString& Resumo);
    // Deletes the batch's marker (its file is not, or no longer, in the bank's folder).
    void Desmarca(const Variant& Lote);
    // Notes what was found of the marker's file (Estado as in
    // TMarcadorRemessa; Destino where it was moved aside), committed at once.
    void Anota(const Variant& Lote, const QString& Estado, const QString& Destino = {});

    // SITUACAO and NOME_ARQUIVO of the batch read on a new connection, so what
    // the server committed is known even when the session's reply was lost;
    // nothing when no connection can be opened.
    static std::optional<std::pair<QString, QString>> LoteEmNovaConexao(const Variant& Lote);

private:
    TDatabase db_;
};
