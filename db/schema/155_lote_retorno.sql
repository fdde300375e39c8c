-- What a return may settle of a batch, as the return readers and the
-- settlement read it: the bank and the account it was sent from, whether it
-- is recorded as sent with its file, and the file of a run interrupted after
-- the file was written (its marker with the file's digest, or, once a run
-- resolved that marker, the file it moved aside or found gone from the
-- folder: either may have reached the bank without the batch being
-- recorded). A file the clerk said the bank did not take settles nothing.
-- The company's identification at the bank, which a file that names it
-- must match, the account's check digits (a file may write one inside the
-- account's columns) and the company come last.
CREATE VIEW zorva_fin.v_lote_retorno AS
  SELECT pe.sequencial_pagamento, a.codigo_banco, a.codigo_agencia, cc.numero_conta, cc.numero_conta_hsbc,
         COALESCE(pe.situacao = 'E' AND COALESCE(pe.nome_arquivo, '') <> '', false) AS enviado,
         COALESCE(rp.nome_arquivo, ri.nome_arquivo) AS arquivo_interrompido,
         cc.identificacao_empresa, cc.digito_conta, cc.digito_conta_hsbc, cc.codigo_empresa
    FROM zorva_fin.pagamento_eletronico pe
    LEFT JOIN zorva_fin.conta_corrente cc ON cc.sequencial_conta_corrente = pe.sequencial_conta_corrente
    LEFT JOIN zorva_fin.agencia a ON a.sequencial_agencia = cc.sequencial_agencia
    LEFT JOIN zorva_fin.remessa_pendente rp
           ON rp.sequencial_pagamento = pe.sequencial_pagamento AND COALESCE(rp.resumo, '') <> ''
    LEFT JOIN LATERAL (SELECT ri.nome_arquivo
                         FROM zorva_fin.remessa_interrompida ri
                        WHERE ri.sequencial_pagamento = pe.sequencial_pagamento
                          AND ri.resolucao IN ('RETIRADO', 'AUSENTE')
                        ORDER BY ri.data_resolucao DESC, ri.id_remessa_interrompida DESC
                        LIMIT 1) ri ON true;
