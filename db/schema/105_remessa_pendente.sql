-- Files of remittance runs that are being written, or that may stand under
-- their final name before their batch is recorded as sent. A run writes its
-- row on a connection of its own (committed at once) when it names its file,
-- which reserves the name for it (NOME_ARQUIVO, no other run forms it), adds
-- the file's digest (RESUMO) before it moves the file into place, and deletes
-- the row in the transaction that records the batch, so a row with a digest
-- that outlives its run tells the next run of that workstation that a file may
-- have reached the bank's folder unrecorded. No foreign key: the row must never
-- wait on a lock the host's transaction holds on the batch.
CREATE TABLE zorva_fin.remessa_pendente (
  sequencial_pagamento  numeric(15) PRIMARY KEY,
  estacao               varchar(15) NOT NULL,
  caminho               text NOT NULL,
  temporario            text NOT NULL,
  nome_arquivo          varchar(100) NOT NULL,
  resumo                varchar(64),
  data_gravacao         timestamp NOT NULL DEFAULT clock_timestamp()
);

-- Files of interrupted runs once their marker was resolved: the file had been
-- written and checked and may have reached the bank before it was moved aside
-- (RESOLUCAO 'RETIRADO', DESTINO where it went), was no longer in the folder
-- ('AUSENTE': the bank's software may have taken it), or the clerk, after
-- asking the bank, released the batch ('LIBERADO') or recorded it as sent
-- under that file's name ('ENVIADO'). Kept for good: a return of that file
-- (NOME_ARQUIVO) is of this batch.
CREATE TABLE zorva_fin.remessa_interrompida (
  id_remessa_interrompida bigserial PRIMARY KEY,
  sequencial_pagamento    numeric(15) NOT NULL,
  nome_arquivo            varchar(100) NOT NULL,
  caminho                 text NOT NULL,
  estacao                 varchar(15) NOT NULL,
  resumo                  varchar(64),
  data_interrupcao        timestamp NOT NULL,
  data_resolucao          timestamp NOT NULL DEFAULT clock_timestamp(),
  estacao_resolucao       varchar(15),
  destino                 text,
  resolucao               varchar(10) NOT NULL CHECK (resolucao IN ('RETIRADO', 'AUSENTE', 'LIBERADO', 'ENVIADO'))
);
CREATE INDEX remessa_interrompida_pagamento ON zorva_fin.remessa_interrompida (sequencial_pagamento);
