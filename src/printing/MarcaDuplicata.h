#pragma once
// Trade bills printed: situacao_duplicata from 'G' to 'I', in one unit of the
// library's own (a savepoint inside the host's transaction, never a commit of
// the host's work).
#include "platform/db/Variant.h"

#include <QString>

#include <vector>

void MarcaDuplicatasImpressas(const std::vector<Variant>& SequenciaisTituloReceber);

class TRDprint;

// Once a print queue took a job: its number and that the documents were
// numbered or marked because the queue took it (information box; nothing for
// a file or the screen).
void AvisaEnvio(const TRDprint& Impressora, const QString& Documentos);
