-- A batch recorded as sent (SITUACAO "E") is what its file paid: the bank has
-- the file, so the batch row's file, account, date, company and PIX flag, the
-- items it holds and every column of the payment parts and transfers they
-- carry stay as they were written, and so do the title's values the amount is
-- worked out from while an unanswered item holds its part. A batch whose run
-- was interrupted once its file was written and checked (its marker with the
-- file's digest stands until a clerk answers whether the bank received it) is
-- held alike. The host writes these rows from its own screens, so the refusal
-- is the database's. What stays writable: the batch's note, the settlement's
-- RETORNO and DATA_RETORNO, a part whose item the bank rejected (RETORNO "R":
-- it is corrected and sent again), and the host's cancellation of a sent
-- payment, which deletes the item in the transaction that records the
-- cancellation in the title's history (HISTORICO_CANCELAMENTO_PAGFOR), with
-- the item's RETORNO: an item answered paid ("O") goes only with a history
-- row that carries "O". A transfer item has no such door. The
-- supplier, bank and company registers stay writable: the bank has its copy
-- in the file.

-- The batch's state, read with a share lock: an edit that comes while a run
-- holds the batch waits for the run, and then reads what the run committed.
-- What holds the batch as its file has it: "já foi enviado ao banco no arquivo
-- X", or, for a run interrupted once its file was written and checked (its
-- marker has the file's digest), the file that may have reached the bank.
CREATE FUNCTION zorva_fin.lote_enviado(p_lote numeric) RETURNS varchar
LANGUAGE plpgsql VOLATILE AS $$
DECLARE
  v_situacao varchar;
  v_arquivo  varchar;
BEGIN
  SELECT situacao, nome_arquivo INTO v_situacao, v_arquivo
    FROM zorva_fin.pagamento_eletronico
   WHERE sequencial_pagamento = p_lote
     FOR SHARE;
  IF v_situacao = 'E' THEN
    RETURN 'já foi enviado ao banco no arquivo ' || COALESCE(v_arquivo, '');
  END IF;
  SELECT nome_arquivo INTO v_arquivo
    FROM zorva_fin.remessa_pendente
   WHERE sequencial_pagamento = p_lote AND COALESCE(resumo, '') <> '';
  IF FOUND THEN
    RETURN 'teve o envio interrompido depois de gravar o arquivo ' || v_arquivo
           || ', que pode ter chegado ao banco (resolva o envio antes)';
  END IF;
  RETURN NULL;
END $$;

CREATE FUNCTION zorva_fin.recusa_item_lote_enviado(p_lote numeric, p_arquivo varchar, p_acao text) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  RAISE EXCEPTION 'O lote % %: %.', p_lote, p_arquivo, p_acao
    USING ERRCODE = 'check_violation',
          HINT = 'O arquivo enviado paga os itens do lote como estavam; para desfazer um pagamento enviado, cancele-o pelo histórico do título.';
END $$;

CREATE FUNCTION zorva_fin.item_lote_enviado() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  v_arquivo varchar;
BEGIN
  IF TG_OP IN ('UPDATE', 'DELETE') THEN
    v_arquivo := zorva_fin.lote_enviado(OLD.sequencial_pagamento);
    IF v_arquivo IS NOT NULL THEN
      IF TG_OP = 'DELETE' AND TG_TABLE_NAME = 'item_pagamento_eletronico' AND EXISTS (
           SELECT 1 FROM zorva_fin.historico_cancelamento_pagfor h
            WHERE h.sequencial_pagamento = OLD.sequencial_pagamento
              AND h.sequencial_titulo_pagar = OLD.sequencial_titulo_pagar
              AND h.id_titulo_pagar_modalidade IS NOT DISTINCT FROM OLD.id_titulo_pagar_modalidade
              -- an item answered paid leaves a history that says so: the
              -- run reads it, and never sends the part again
              AND (OLD.retorno IS DISTINCT FROM 'O' OR h.retorno = 'O')) THEN
        RETURN OLD;  -- the host's cancellation, recorded in the title's history
      END IF;
      PERFORM zorva_fin.recusa_item_lote_enviado(OLD.sequencial_pagamento, v_arquivo,
        CASE TG_OP WHEN 'DELETE' THEN 'nenhum item pode ser retirado dele'
                   ELSE 'seus itens não podem ser alterados' END);
    END IF;
  END IF;
  IF TG_OP IN ('INSERT', 'UPDATE') THEN
    v_arquivo := zorva_fin.lote_enviado(NEW.sequencial_pagamento);
    IF v_arquivo IS NOT NULL THEN
      PERFORM zorva_fin.recusa_item_lote_enviado(NEW.sequencial_pagamento, v_arquivo,
        'nenhum item pode ser incluído nele');
    END IF;
  END IF;
  RETURN CASE TG_OP WHEN 'DELETE' THEN OLD ELSE NEW END;
END $$;

CREATE TRIGGER item_lote_enviado
  BEFORE INSERT OR DELETE
      OR UPDATE OF sequencial_item_pagamento, sequencial_pagamento, sequencial_titulo_pagar, id_titulo_pagar_modalidade
  ON zorva_fin.item_pagamento_eletronico
  FOR EACH ROW EXECUTE FUNCTION zorva_fin.item_lote_enviado();

-- A transfer item is its own payment part: every column of it the file
-- carries, all but the settlement's answer.
CREATE FUNCTION zorva_fin.transferencia_lote_enviado() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  v_arquivo varchar;
BEGIN
  IF TG_OP = 'UPDATE' AND to_jsonb(NEW) - ARRAY['retorno', 'data_retorno']
                          IS NOT DISTINCT FROM to_jsonb(OLD) - ARRAY['retorno', 'data_retorno'] THEN
    RETURN NEW;
  END IF;
  IF TG_OP IN ('UPDATE', 'DELETE') THEN
    v_arquivo := zorva_fin.lote_enviado(OLD.sequencial_pagamento);
    IF v_arquivo IS NOT NULL THEN
      PERFORM zorva_fin.recusa_item_lote_enviado(OLD.sequencial_pagamento, v_arquivo,
        CASE TG_OP WHEN 'DELETE' THEN 'nenhum item pode ser retirado dele'
                   ELSE 'seus itens não podem ser alterados' END);
    END IF;
  END IF;
  IF TG_OP IN ('INSERT', 'UPDATE') THEN
    v_arquivo := zorva_fin.lote_enviado(NEW.sequencial_pagamento);
    IF v_arquivo IS NOT NULL THEN
      PERFORM zorva_fin.recusa_item_lote_enviado(NEW.sequencial_pagamento, v_arquivo,
        'nenhum item pode ser incluído nele');
    END IF;
  END IF;
  RETURN CASE TG_OP WHEN 'DELETE' THEN OLD ELSE NEW END;
END $$;

CREATE TRIGGER transferencia_lote_enviado
  BEFORE INSERT OR DELETE OR UPDATE ON zorva_fin.item_pagamento_transferencia
  FOR EACH ROW EXECUTE FUNCTION zorva_fin.transferencia_lote_enviado();

-- A payment part, every column of it (who is paid, how much, where, by which
-- key, bar code or tax form, and how the bank pays), while an item of a sent
-- batch holds it without a rejection.
CREATE FUNCTION zorva_fin.parcela_lote_enviado() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  v_lote    numeric;
  v_arquivo varchar;
BEGIN
  IF to_jsonb(NEW) IS NOT DISTINCT FROM to_jsonb(OLD) THEN
    RETURN NEW;
  END IF;
  FOR v_lote IN
    SELECT DISTINCT i.sequencial_pagamento FROM zorva_fin.item_pagamento_eletronico i
     WHERE i.id_titulo_pagar_modalidade = OLD.id_titulo_pagar_modalidade
       AND COALESCE(i.retorno, ' ') <> 'R'
     ORDER BY 1
  LOOP
    v_arquivo := zorva_fin.lote_enviado(v_lote);
    IF v_arquivo IS NOT NULL THEN
      RAISE EXCEPTION 'A parcela de pagamento % do título % está no lote %, que %: ela não pode ser alterada.',
        OLD.id_titulo_pagar_modalidade, OLD.sequencial_titulo_pagar, v_lote, v_arquivo
        USING ERRCODE = 'check_violation',
              HINT = 'O arquivo enviado paga a parcela como estava; se o banco rejeitar o pagamento, a parcela pode ser corrigida e enviada de novo.';
    END IF;
  END LOOP;
  RETURN NEW;
END $$;

CREATE TRIGGER parcela_lote_enviado
  BEFORE UPDATE ON zorva_fin.titulo_pagar_modalidade
  FOR EACH ROW EXECUTE FUNCTION zorva_fin.parcela_lote_enviado();

-- The title's values its payment's amount is worked out from, while an item
-- of a sent batch with no answer from the bank yet holds a part of it. The
-- title's other columns stay writable; once the bank answered, these are too.
CREATE FUNCTION zorva_fin.titulo_lote_enviado() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  v_lote    numeric;
  v_parcela numeric;
  v_arquivo varchar;
BEGIN
  IF (NEW.desconto, NEW.tipo_desconto, NEW.data_desconto, NEW.desconto_diario, NEW.multa, NEW.mora_diaria,
      NEW.abatimento, NEW.despesas, NEW.taxa_boleto, NEW.data_vencimento_original)
     IS NOT DISTINCT FROM
     (OLD.desconto, OLD.tipo_desconto, OLD.data_desconto, OLD.desconto_diario, OLD.multa, OLD.mora_diaria,
      OLD.abatimento, OLD.despesas, OLD.taxa_boleto, OLD.data_vencimento_original) THEN
    RETURN NEW;
  END IF;
  FOR v_lote, v_parcela IN
    SELECT i.sequencial_pagamento, min(i.id_titulo_pagar_modalidade) FROM zorva_fin.item_pagamento_eletronico i
     WHERE i.sequencial_titulo_pagar = OLD.sequencial_titulo_pagar
       AND i.retorno IS NULL
     GROUP BY i.sequencial_pagamento
     ORDER BY 1
  LOOP
    v_arquivo := zorva_fin.lote_enviado(v_lote);
    IF v_arquivo IS NOT NULL THEN
      RAISE EXCEPTION 'O título % tem a parcela de pagamento % no lote %, que %: o desconto, a multa, a mora, o abatimento, as despesas, a taxa do boleto e o vencimento original não podem ser alterados enquanto o banco não responder.',
        OLD.sequencial_titulo_pagar, v_parcela, v_lote, v_arquivo
        USING ERRCODE = 'check_violation',
              HINT = 'O arquivo enviado paga o valor calculado com os valores de antes; altere-os depois do retorno do banco.';
    END IF;
  END LOOP;
  RETURN NEW;
END $$;

CREATE TRIGGER titulo_lote_enviado
  BEFORE UPDATE ON zorva_fin.titulo_pagar
  FOR EACH ROW EXECUTE FUNCTION zorva_fin.titulo_lote_enviado();

-- The batch row of a sent batch: it stays sent, under its file, from its
-- account, on its date, of its company, as a PIX batch or not (the run sends
-- a batch from every state but "E"); its note stays writable. A batch held by
-- an interrupted run's file keeps what that file was written from.
CREATE FUNCTION zorva_fin.pagamento_lote_enviado() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  v_arquivo varchar;
BEGIN
  IF (NEW.sequencial_pagamento, NEW.sequencial_conta_corrente, NEW.data_pagamento, NEW.codigo_empresa, NEW.remessa_pix)
     IS NOT DISTINCT FROM
     (OLD.sequencial_pagamento, OLD.sequencial_conta_corrente, OLD.data_pagamento, OLD.codigo_empresa, OLD.remessa_pix)
     AND (OLD.situacao IS DISTINCT FROM 'E'
          OR (NEW.situacao, NEW.nome_arquivo) IS NOT DISTINCT FROM (OLD.situacao, OLD.nome_arquivo)) THEN
    RETURN NEW;
  END IF;
  IF OLD.situacao = 'E' THEN
    v_arquivo := 'já foi enviado ao banco no arquivo ' || COALESCE(OLD.nome_arquivo, '');
  ELSE
    SELECT 'teve o envio interrompido depois de gravar o arquivo ' || nome_arquivo
           || ', que pode ter chegado ao banco (resolva o envio antes)' INTO v_arquivo
      FROM zorva_fin.remessa_pendente
     WHERE sequencial_pagamento = OLD.sequencial_pagamento AND COALESCE(resumo, '') <> '';
  END IF;
  IF v_arquivo IS NOT NULL THEN
    RAISE EXCEPTION 'O lote % %: a situação, o arquivo, a conta, a data de pagamento, a empresa e o PIX do lote não podem ser alterados.',
      OLD.sequencial_pagamento, v_arquivo
      USING ERRCODE = 'check_violation',
            HINT = 'O arquivo enviado é o lote como estava; para desfazer um pagamento enviado, cancele-o pelo histórico do título.';
  END IF;
  RETURN NEW;
END $$;

CREATE TRIGGER pagamento_lote_enviado
  BEFORE UPDATE ON zorva_fin.pagamento_eletronico
  FOR EACH ROW EXECUTE FUNCTION zorva_fin.pagamento_lote_enviado();
