-- TRUNCATE fires no row trigger: emptying a payment table would take the sent
-- batches, the payment parts they paid and the markers of files that may be at
-- the bank with it. The tables refuse it, from whoever asks, in words the
-- clerk reads. The application's role keeps the privilege on purpose: the
-- server checks privileges before it fires a trigger, so without it the
-- clerk would read the server's own "permission denied" instead; the role
-- owns no table, so it cannot disable the trigger.
CREATE FUNCTION zorva_fin.recusa_truncate_pagamentos() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  RAISE EXCEPTION 'A tabela %.% não pode ser esvaziada: ela guarda o que foi enviado ao banco.', TG_TABLE_SCHEMA, TG_TABLE_NAME
    USING ERRCODE = 'insufficient_privilege',
          HINT = 'Exclua os lotes e itens não enviados um a um; um pagamento enviado é cancelado pelo histórico do título.';
END $$;

DO $$
DECLARE t text;
BEGIN
  FOREACH t IN ARRAY ARRAY['pagamento_eletronico', 'item_pagamento_eletronico', 'item_pagamento_transferencia',
                           'titulo_pagar_modalidade', 'remessa_pendente', 'remessa_interrompida',
                           'historico_cancelamento_pagfor'] LOOP
    EXECUTE format('CREATE TRIGGER recusa_truncate BEFORE TRUNCATE ON zorva_fin.%I '
                   'FOR EACH STATEMENT EXECUTE FUNCTION zorva_fin.recusa_truncate_pagamentos()', t);
  END LOOP;
END $$;
