-- A batch recorded as sent (SITUACAO "E") is what its file paid: the bank has
-- the file, so the items it holds and the amount and payee of each payment
-- part they carry stay as they were written. The host writes these rows from
-- its own screens, so the refusal is the database's. What stays writable: the
-- settlement's RETORNO and DATA_RETORNO, a part whose item the bank rejected
-- (RETORNO "R": it is corrected and sent again), and the host's cancellation of
-- a sent payment, which deletes the item in the transaction that records the
-- cancellation in the title's history (HISTORICO_CANCELAMENTO_PAGFOR), with
-- the item's RETORNO: an item answered paid ("O") goes only with a history
-- row that carries "O". A transfer item has no such door.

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
  BEFORE INSERT OR DELETE OR UPDATE OF sequencial_pagamento, sequencial_titulo_pagar, id_titulo_pagar_modalidade
  ON zorva_fin.item_pagamento_eletronico
  FOR EACH ROW EXECUTE FUNCTION zorva_fin.item_lote_enviado();

-- A transfer item is its own payment part: its amount and destination too.
CREATE TRIGGER item_lote_enviado
  BEFORE INSERT OR DELETE OR UPDATE OF sequencial_pagamento, valor, sequencial_conta_destino
  ON zorva_fin.item_pagamento_transferencia
  FOR EACH ROW EXECUTE FUNCTION zorva_fin.item_lote_enviado();

-- A payment part's amount and payee (who is paid, where, by which key or bar
-- code) while an item of a sent batch holds it without a rejection.
CREATE FUNCTION zorva_fin.parcela_lote_enviado() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  v_lote    numeric;
  v_arquivo varchar;
BEGIN
  IF (NEW.valor, NEW.valor_documento, NEW.sequencial_titulo_pagar, NEW.razao_social_favorecido,
      NEW.tipo_pessoa_favorecido, NEW.cnpj_cpf_favorecido, NEW.codigo_banco_fornecedor,
      NEW.codigo_agencia_fornecedor, NEW.digito_agencia_fornecedor, NEW.conta_corrente_fornecedor,
      NEW.digito_conta_fornecedor, NEW.tipo_conta, NEW.tipo_chave, NEW.chave_pix, NEW.pix_qrcode,
      NEW.codigo_barra_boleto, NEW.linha_digitavel_boleto)
     IS NOT DISTINCT FROM
     (OLD.valor, OLD.valor_documento, OLD.sequencial_titulo_pagar, OLD.razao_social_favorecido,
      OLD.tipo_pessoa_favorecido, OLD.cnpj_cpf_favorecido, OLD.codigo_banco_fornecedor,
      OLD.codigo_agencia_fornecedor, OLD.digito_agencia_fornecedor, OLD.conta_corrente_fornecedor,
      OLD.digito_conta_fornecedor, OLD.tipo_conta, OLD.tipo_chave, OLD.chave_pix, OLD.pix_qrcode,
      OLD.codigo_barra_boleto, OLD.linha_digitavel_boleto) THEN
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
      RAISE EXCEPTION 'A parcela de pagamento % do título % está no lote %, que %: o valor e o favorecido não podem ser alterados.',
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
