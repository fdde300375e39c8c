-- Cheque printing: the cheque movements the host registers (kind 'CHE',
-- number "-" until printed), what a cheque pays, the company's choice of the
-- amount printed before its words, the commitments a cheque without titles
-- pays, the ledger accounts of payees and of a payment's charges.

ALTER TABLE zorva_fin.movimento_bancario
  ADD COLUMN IF NOT EXISTS nominal        varchar(60),
  ADD COLUMN IF NOT EXISTS imprime_recibo numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS codigo_empresa numeric(10),
  ADD COLUMN IF NOT EXISTS codigo_empenho numeric(10);
-- The next number and the used-number check read the account's cheques.
CREATE INDEX IF NOT EXISTS movimento_bancario_conta_especie_documento
  ON zorva_fin.movimento_bancario (sequencial_conta_corrente, codigo_especie_movimento, documento);
CREATE INDEX IF NOT EXISTS pagamento_titulo_movimento ON zorva_fin.pagamento_titulo (sequencial_movimento_bancario);

ALTER TABLE zorva_fin.pagamento_titulo
  ADD COLUMN IF NOT EXISTS acrescimo1       numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS acrescimo2       numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS desconto1        numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS desconto2        numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS conta_acrescimo1 numeric(10),
  ADD COLUMN IF NOT EXISTS conta_acrescimo2 numeric(10),
  ADD COLUMN IF NOT EXISTS conta_desconto1  numeric(10),
  ADD COLUMN IF NOT EXISTS conta_desconto2  numeric(10);

ALTER TABLE zorva_fin.parametros ADD COLUMN IF NOT EXISTS imprimir_valor_extenso numeric(1) DEFAULT 0;
ALTER TABLE zorva.config_zorva ADD COLUMN IF NOT EXISTS obrigatorio_banco_pagar numeric(1) DEFAULT 0;

CREATE TABLE IF NOT EXISTS zorva_ger.empenho (
  codigo_empenho numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_ger.empenho ADD COLUMN IF NOT EXISTS descricao varchar(100);

CREATE TABLE IF NOT EXISTS zorva_fis.conta_contabil (
  id_conta_contabil numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_fis.conta_contabil
  ADD COLUMN IF NOT EXISTS codigo_conta_contabil varchar(30),
  ADD COLUMN IF NOT EXISTS descricao             varchar(100);

CREATE TABLE IF NOT EXISTS zorva_fin.cliente (
  codigo_cliente numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_fin.cliente ADD COLUMN IF NOT EXISTS razao_social          varchar(100);
ALTER TABLE zorva_fin.cliente ADD COLUMN IF NOT EXISTS codigo_conta_contabil numeric(10);
ALTER TABLE zorva_mat.fornecedor ADD COLUMN IF NOT EXISTS codigo_conta_contabil numeric(10);

-- ZORVA_FIN.F_TITULOS_PAGOS_CHEQUE: the titles a movement pays, as the
-- receipt lists them ("DUP-NF 4001/1, DUP-NF 4002/1"), in title order.
CREATE OR REPLACE FUNCTION zorva_fin.f_titulos_pagos_cheque(p_movimento numeric) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT string_agg(COALESCE(e.codigo_especie, '') || '-' || trim(COALESCE(t.numero_titulo, '')), ', '
                    ORDER BY t.numero_titulo, t.sequencial_titulo_pagar)
    FROM zorva_fin.pagamento_titulo p
    JOIN zorva_fin.titulo_pagar t ON t.sequencial_titulo_pagar = p.sequencial_titulo_pagar
    LEFT JOIN zorva_fin.especie_titulo e ON e.sequencial_especie_titulo = t.sequencial_especie_titulo
   WHERE p.sequencial_movimento_bancario = p_movimento
     AND p.sequencial_titulo_pagar > 0
$$;

-- The numbers of a printed job, all or none: each movement must still hold
-- the number read when the cheque was gathered. Returns 0 once every movement
-- took its number and payee, or the first movement found changed (nothing is
-- written then).
CREATE OR REPLACE FUNCTION zorva_fin.numera_cheques(p_movimentos numeric[], p_numeros text[], p_nominais text[],
                                                    p_lidos text[]) RETURNS numeric
LANGUAGE plpgsql AS $$
DECLARE
  atual text;
BEGIN
  FOR i IN 1 .. COALESCE(array_length(p_movimentos, 1), 0) LOOP
    SELECT documento INTO atual FROM zorva_fin.movimento_bancario
     WHERE sequencial_movimento_bancario = p_movimentos[i] FOR UPDATE;
    IF NOT FOUND OR atual IS DISTINCT FROM p_lidos[i] THEN
      RETURN p_movimentos[i];
    END IF;
  END LOOP;
  UPDATE zorva_fin.movimento_bancario m SET documento = n.numero, nominal = n.nominal
    FROM unnest(p_movimentos, p_numeros, p_nominais) AS n(movimento, numero, nominal)
   WHERE m.sequencial_movimento_bancario = n.movimento;
  RETURN 0;
END $$;
