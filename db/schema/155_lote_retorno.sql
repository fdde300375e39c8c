-- What a return may settle of a batch, as the return readers and the
-- settlement read it: the bank and the account it was sent from, whether it
-- is recorded as sent with its file, and the file of a run interrupted after
-- the file was written (its marker with the file's digest: the file may have
-- reached the bank without the batch being recorded).
CREATE VIEW zorva_fin.v_lote_retorno AS
  SELECT pe.sequencial_pagamento, a.codigo_banco, a.codigo_agencia, cc.numero_conta, cc.numero_conta_hsbc,
         COALESCE(pe.situacao = 'E' AND COALESCE(pe.nome_arquivo, '') <> '', false) AS enviado,
         rp.nome_arquivo AS arquivo_interrompido
    FROM zorva_fin.pagamento_eletronico pe
    LEFT JOIN zorva_fin.conta_corrente cc ON cc.sequencial_conta_corrente = pe.sequencial_conta_corrente
    LEFT JOIN zorva_fin.agencia a ON a.sequencial_agencia = cc.sequencial_agencia
    LEFT JOIN zorva_fin.remessa_pendente rp
           ON rp.sequencial_pagamento = pe.sequencial_pagamento AND COALESCE(rp.resumo, '') <> '';
