-- Files of remittance runs that are being written, or that may stand under
-- their final name before their batch is recorded as sent. A run writes its
-- row on a connection of its own (committed at once) when it names its file,
-- which reserves the name for it (NOME_ARQUIVO, no other run forms it), adds
-- the file's digest (RESUMO) before it moves the file into place, and deletes
-- the row in the transaction that records the batch, so a row with a digest
-- that outlives its run tells the next run of that workstation that a file may
-- have reached the bank's folder unrecorded. Such a row stands, and holds its
-- batch as a sent one, until a clerk answers whether the bank received the
-- file; meanwhile a run of its workstation notes what it found of the file
-- (ESTADO_ARQUIVO: "RETIRADO", moved aside to DESTINO; "AUSENTE", no longer in
-- the folder; "ALTERADO", there with another digest), so each finding is told
-- once. ESTACAO is the workstation's identity of its own (the whole host name
-- and the machine's id), never cut. No foreign key: the row must never wait on
-- a lock the host's transaction holds on the batch.
CREATE TABLE zorva_fin.remessa_pendente (
  sequencial_pagamento  numeric(15) PRIMARY KEY,
  estacao               varchar(300) NOT NULL,
  caminho               text NOT NULL,
  temporario            text NOT NULL,
  nome_arquivo          varchar(100) NOT NULL,
  resumo                varchar(64),
  data_gravacao         timestamp NOT NULL DEFAULT clock_timestamp(),
  estado_arquivo        varchar(10) CHECK (estado_arquivo IN ('RETIRADO', 'AUSENTE', 'ALTERADO')),
  destino               text
);

-- Files of interrupted runs once their marker was resolved: the clerk, after
-- asking the bank, released the batch ('LIBERADO') or recorded it as sent
-- under that file's name ('ENVIADO'); DESTINO is where the file was moved
-- aside, if it was. Rows written before markers stood until the answer record
-- a file moved aside ('RETIRADO') or no longer in the folder ('AUSENTE').
-- Kept for good: a return of that file (NOME_ARQUIVO) is of this batch.
CREATE TABLE zorva_fin.remessa_interrompida (
  id_remessa_interrompida bigserial PRIMARY KEY,
  sequencial_pagamento    numeric(15) NOT NULL,
  nome_arquivo            varchar(100) NOT NULL,
  caminho                 text NOT NULL,
  estacao                 varchar(300) NOT NULL,
  resumo                  varchar(64),
  data_interrupcao        timestamp NOT NULL,
  data_resolucao          timestamp NOT NULL DEFAULT clock_timestamp(),
  estacao_resolucao       varchar(300),
  destino                 text,
  resolucao               varchar(10) NOT NULL CHECK (resolucao IN ('RETIRADO', 'AUSENTE', 'LIBERADO', 'ENVIADO'))
);
CREATE INDEX remessa_interrompida_pagamento ON zorva_fin.remessa_interrompida (sequencial_pagamento);
