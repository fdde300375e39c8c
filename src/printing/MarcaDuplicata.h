#pragma once
// Trade bills printed: situacao_duplicata from 'G' to 'I', in one unit of the
// library's own (a savepoint inside the host's transaction, never a commit of
// the host's work), under the claim of the trade-bill prints.
#include "platform/db/Variant.h"

#include <QString>

#include <vector>

// The titles still to be marked ('G' when read): read under the claim,
// before the job is sent. A bill printed already ('I'), by a run that may
// have ended just before this one got its claim, stops the print: it is not
// printed twice.
std::vector<qint64> DuplicatasAMarcar(const std::vector<qint64>& SequenciaisTituloReceber);
// Marks the titles that are still 'G'; the others (changed since they were
// read) are refused with a message that the sheets printed for them are void.
void MarcaDuplicatasImpressas(const std::vector<qint64>& SequenciaisTituloReceber);

class TRDprint;

// Once a print queue took a job: its number and that the documents were
// numbered or marked because the queue took it (information box; nothing for
// a file or the screen).
void AvisaEnvio(const TRDprint& Impressora, const QString& Documentos);
// After a job only shown on the screen: that nothing was numbered or marked.
void AvisaVisualizacao(const TRDprint& Impressora, const QString& Texto);
